#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// One linked GLSL program. Compile errors throw std::runtime_error with the driver's log and
// the name given, so a broken shader stops the game at start with a readable message.
class GlProgram {
public:
    GlProgram() = default;
    // Vertex inputs get the slots of their place in `attributes`; the default names are the
    // mesh and sprite inputs every world program shares.
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
              std::initializer_list<const char*> attributes = {"aPosition", "aNormal", "aUv", "aColor", "aInstanceA",
                                                                "aInstanceB", "aInstanceC", "aModel0", "aModel1",
                                                                "aModel2", "aModel3", "aNormal0", "aNormal1", "aNormal2"});
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    ~GlProgram();

    unsigned id() const { return id_; }
    int uniform(const char* name) const;
    // Ties the named std140 block to a binding point; does nothing if the program lacks it.
    void bindBlock(const char* name, unsigned binding) const;

private:
    unsigned id_ = 0;
};

// Where every world program reads its view's constants (FrameBlock in render_list.h).
inline constexpr unsigned kFrameBinding = 0;

// Which program is bound and how many draw calls went out, shared by the passes of a frame.
struct GlDrawState {
    unsigned program = 0;
    int drawCalls = 0;
    void use(const GlProgram& p);
};

} // namespace engine

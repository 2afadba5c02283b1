#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

enum class GlStage { Vertex, Fragment };

// One linked GLSL program. Compile errors throw std::runtime_error with the driver's log and
// the name given, so a broken shader stops the game at start with a readable message.
class GlProgram {
public:
    GlProgram() = default;
    // A program holding one stage, to be combined with others in a GlPipeline. Software GL
    // builds its machine code per program and draw state, so a vertex stage shared by every
    // variant of a kind is built once instead of once per variant.
    static GlProgram separable(std::string_view name, GlStage stage, std::string_view source,
                               std::initializer_list<const char*> attributes = kWorldAttributes);
    // Vertex inputs get the slots of their place in `attributes`; the default names are the
    // mesh and sprite inputs every world program shares.
    static constexpr std::initializer_list<const char*> kWorldAttributes = {
        "aPosition", "aNormal", "aUv", "aColor", "aInstanceA", "aInstanceB", "aInstanceC",
        "aModel0", "aModel1", "aModel2", "aModel3", "aNormal0", "aNormal1", "aNormal2"};
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
              std::initializer_list<const char*> attributes = kWorldAttributes);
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
    struct Shader {
        unsigned type;
        std::string_view source;
    };
    GlProgram(std::string_view name, std::initializer_list<Shader> shaders, bool separable,
              std::initializer_list<const char*> attributes);

    unsigned id_ = 0;
};

// A vertex stage and a fragment stage, both separable programs (which must outlive it).
class GlPipeline {
public:
    GlPipeline() = default;
    GlPipeline(const GlProgram& vertex, const GlProgram& fragment);
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;
    GlPipeline(GlPipeline&& other) noexcept;
    GlPipeline& operator=(GlPipeline&& other) noexcept;
    ~GlPipeline();

    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
};

// Where every world program reads its view's constants (FrameBlock in render_list.h).
inline constexpr unsigned kFrameBinding = 0;

// Which program or pipeline is bound and how many draw calls went out, shared by the passes of
// a frame.
struct GlDrawState {
    unsigned program = 0;
    unsigned pipeline = 0;
    int drawCalls = 0;
    void use(const GlProgram& p);
    void use(const GlPipeline& p);
};

} // namespace engine

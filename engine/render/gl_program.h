#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class GlStage { Vertex, Fragment };

// What the context offers, read once when the renderer starts. Desktop GL 4.1/4.2 (or the
// extensions Mesa offers a 3.3 context) has separable programs and base instances; WebGL 2
// (GLES 3.0) has neither, and gets one linked program per pair of stages and instance pointers
// moved to each draw's first instance.
struct GlCapabilities {
    bool es = false;
    bool separable = true;
    bool baseInstance = true;
};
const GlCapabilities& glCapabilities();
void readGlCapabilities();

// The first lines of every shader: the context's GLSL version (#version 330 core or 300 es) and
// STAGE_LOCATION(n), which only separable stages spell out as a location. `defines` follow.
std::string shaderHeader(std::string_view defines = {});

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

    // 0 for a stage kept as source until a GlPipeline links it (no separable programs).
    unsigned id() const { return id_; }
    int uniform(const char* name) const;
    // Ties the named std140 block to a binding point; does nothing if the program lacks it.
    void bindBlock(const char* name, unsigned binding) const;

private:
    friend class GlPipeline;
    struct Shader {
        unsigned type;
        std::string_view source;
    };
    GlProgram(std::string_view name, std::initializer_list<Shader> shaders, bool separable,
              const std::vector<const char*>& attributes);

    unsigned id_ = 0;
    // A stage waiting for its partner.
    std::string name_, source_;
    std::vector<const char*> attributes_;
};

// A uniform of a pipeline: the program that holds it and its location there.
struct GlUniform {
    unsigned program = 0;
    int location = -1;
};

// A vertex stage and a fragment stage (which must outlive it): a program pipeline of the two
// separable programs, or one program linked from their sources.
class GlPipeline {
public:
    GlPipeline() = default;
    GlPipeline(const GlProgram& vertex, const GlProgram& fragment);
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;
    GlPipeline(GlPipeline&& other) noexcept;
    GlPipeline& operator=(GlPipeline&& other) noexcept;
    ~GlPipeline();

    // 0 when linked.
    unsigned id() const { return id_; }
    const GlProgram& linked() const { return linked_; }
    GlUniform uniform(const char* name) const;
    void bindBlock(const char* name, unsigned binding) const;
    // Sets a uniform that keeps its value for good (a sampler's unit), whatever is bound.
    void setForGood(const char* name, int value) const;

private:
    unsigned id_ = 0;
    unsigned vertex_ = 0, fragment_ = 0;
    GlProgram linked_;
};

// A pipeline's uniforms are set while it is in use (GlDrawState::use): a linked program takes
// them only then.
void setUniform(const GlUniform& u, float x);
void setUniform(const GlUniform& u, float x, float y);
void setUniform(const GlUniform& u, const Vec4& v);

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

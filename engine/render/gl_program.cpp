/*
 * Wraps GL programs and pipelines as owning objects and skips redundant binds. Both public ways to
 * make a program lead to one private constructor that compiles the stages, links them and throws
 * if either step fails. A GlPipeline then joins two separable programs by id. GlDrawState
 * remembers what is bound, which holds only while binds go through its use methods or the state is
 * reset along with GL's.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports 0 for an empty log, so at least one character is kept. The reported length
    // includes the terminating null.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

// Returns a shader the caller must delete. On failure it deletes the shader itself and throws.
GLuint compile(std::string_view name, GLenum type, std::string_view source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.data();
    // The length is passed because a string_view need not end in a null.
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("Shader '" + std::string(name) + "' (" +
                                 (type == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::initializer_list<const char*> attributes)
    : GlProgram(name, {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}, false, attributes) {}

GlProgram GlProgram::separable(std::string_view name, GlStage stage, std::string_view source,
                               std::initializer_list<const char*> attributes) {
    const GLenum type = stage == GlStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    return GlProgram(name, {{type, source}}, true,
                     attributes);
}

GlProgram::GlProgram(std::string_view name, std::initializer_list<Shader> shaders, bool separable,
                     std::initializer_list<const char*> attributes) {
    // Kept outside the try so that, if the second stage fails, the first one's shader can still be
    // deleted.
    std::vector<GLuint> compiled;
    try {
        for (const Shader& s : shaders) compiled.push_back(compile(name, s.type, s.source));
    } catch (...) {
        for (GLuint shader : compiled) glDeleteShader(shader);
        throw;
    }
    id_ = glCreateProgram();
    // Separability and attribute slots take effect at linking, so both are set before it.
    if (separable) glProgramParameteri(id_, GL_PROGRAM_SEPARABLE, GL_TRUE);
    for (GLuint shader : compiled) glAttachShader(id_, shader);
    GLuint slot = 0;
    // Place in the list is the slot: aPosition gets 0, aModel0 gets 7 and aNormal0 gets 11, which
    // GlMeshPass counts on in kModelSlot and kNormalSlot. Reordering the names would break the
    // vertex layouts.
    for (const char* attribute : attributes) glBindAttribLocation(id_, slot++, attribute);
    glLinkProgram(id_);
    // Shaders still attached are merely marked here; GL frees them along with the program.
    for (GLuint shader : compiled) glDeleteShader(shader);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(id_, true);
        // The destructor does not run for an object whose constructor throws, so the program is
        // deleted here, after its log is read.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error("Shader '" + std::string(name) + "' does not link: " + log);
    }
}

// The source is left with id 0, which its destructor skips, so one object owns the program at a
// time.
GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this check, moving an object onto itself would delete its own program.
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Gives -1 for a name the linked program does not use; GL silently ignores values set at -1.
int GlProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

void GlProgram::bindBlock(const char* name, unsigned binding) const {
    GLuint index = glGetUniformBlockIndex(id_, name);
    if (index != GL_INVALID_INDEX) glUniformBlockBinding(id_, index, binding);
}

GlPipeline::GlPipeline(const GlProgram& vertex, const GlProgram& fragment) {
    glGenProgramPipelines(1, &id_);
    glUseProgramStages(id_, GL_VERTEX_SHADER_BIT, vertex.id());
    glUseProgramStages(id_, GL_FRAGMENT_SHADER_BIT, fragment.id());
}

GlPipeline::GlPipeline(GlPipeline&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlPipeline& GlPipeline::operator=(GlPipeline&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgramPipelines(1, &id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

GlPipeline::~GlPipeline() {
    if (id_) glDeleteProgramPipelines(1, &id_);
}

// Clearing the recorded pipeline makes the next pipeline use go through in full, even for the same
// one, and so lift this program.
void GlDrawState::use(const GlProgram& p) {
    if (p.id() == program) return;
    glUseProgram(p.id());
    program = p.id();
    pipeline = 0;
}

void GlDrawState::use(const GlPipeline& p) {
    // Matching the id is not enough: with a program active, the pipeline may still be bound but
    // has no effect.
    if (program == 0 && p.id() == pipeline) return;
    // A bound program overrides the pipeline.
    if (program != 0) glUseProgram(0);
    glBindProgramPipeline(p.id());
    program = 0;
    pipeline = p.id();
}

} // namespace engine

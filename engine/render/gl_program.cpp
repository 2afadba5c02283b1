/*
 * Compiles and links shaders, and hides whether the context can combine separately linked stages.
 * readGlCapabilities must run first, with a context current, because the rest chooses by what it
 * found. With separable stages, each GlProgram is linked alone and a GlPipeline joins two of them;
 * without, GlProgram::separable stores the source and GlPipeline links a whole program from it.
 * GlUniform pairs a location with its program, and GlDrawState remembers what is bound to skip
 * repeated binds.
 */
#include "engine/render/gl_program.h"

#include "engine/render/gl_api.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

GlCapabilities capabilities;

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

// Returns a shader the caller must delete. GL is given the length because a string_view need not
// end in a null.
GLuint compile(std::string_view name, GLenum type, std::string_view source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.data();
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

const GlCapabilities& glCapabilities() { return capabilities; }

void readGlCapabilities() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    capabilities.es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
#ifdef __EMSCRIPTEN__
    capabilities.separable = capabilities.baseInstance = false;
#else
    const int gl = epoxy_gl_version();
    // epoxy reports 4.1 as 41. Separate stages are core from 4.1 and base instances from 4.2; an
    // older context may still offer them as extensions.
    capabilities.separable = !capabilities.es && (gl >= 41 || epoxy_has_gl_extension("GL_ARB_separate_shader_objects"));
    capabilities.baseInstance = !capabilities.es && (gl >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));
#endif
}

// The result must begin the shader text, since #version has to come first. `defines` needs whole
// preprocessor lines ending in a newline, because an #extension line may follow. STAGE_LOCATION(2)
// becomes layout(location = 2) for separate stages, which are then matched by location, and
// nothing for stages linked together.
std::string shaderHeader(std::string_view defines) {
    std::string header = capabilities.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                         : "#version 330 core\n";
    header += defines;
    if (capabilities.separable)
        header += "#extension GL_ARB_separate_shader_objects : require\n#define STAGE_LOCATION(n) layout(location = n)\n";
    else header += "#define STAGE_LOCATION(n)\n";
    return header;
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::initializer_list<const char*> attributes)
    : GlProgram(name, {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}, false,
                std::vector<const char*>(attributes)) {}

GlProgram GlProgram::separable(std::string_view name, GlStage stage, std::string_view source,
                               std::initializer_list<const char*> attributes) {
    if (!capabilities.separable) {
        // Its id of 0 is the cue for the GlPipeline constructor to link. The attribute names are
        // kept as pointers, so the strings have to live until then.
        GlProgram waiting;
        waiting.name_ = name;
        waiting.source_ = source;
        waiting.attributes_.assign(attributes.begin(), attributes.end());
        return waiting;
    }
    const GLenum type = stage == GlStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    return GlProgram(name, {{type, source}}, true, std::vector<const char*>(attributes));
}

GlProgram::GlProgram(std::string_view name, std::initializer_list<Shader> shaders, bool separable,
                     const std::vector<const char*>& attributes) {
    std::vector<GLuint> compiled;
    try {
        for (const Shader& s : shaders) compiled.push_back(compile(name, s.type, s.source));
    } catch (...) {
        // Frees the shaders compiled before the failing one, which compile has already deleted.
        for (GLuint shader : compiled) glDeleteShader(shader);
        throw;
    }
    id_ = glCreateProgram();
#ifndef __EMSCRIPTEN__
    // Takes effect at the link, so it has to be set before it, as do the attribute slots below.
    if (separable) glProgramParameteri(id_, GL_PROGRAM_SEPARABLE, GL_TRUE);
#else
    (void)separable;
#endif
    for (GLuint shader : compiled) glAttachShader(id_, shader);
    GLuint slot = 0;
    // The first name gets slot 0, the next slot 1, in list order.
    for (const char* attribute : attributes) glBindAttribLocation(id_, slot++, attribute);
    glLinkProgram(id_);
    // GL puts off the deletion while a shader is attached, so these go when the program does.
    for (GLuint shader : compiled) glDeleteShader(shader);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(id_, true);
        // No destructor runs for an object whose constructor throws, so the program is deleted
        // here.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error("Shader '" + std::string(name) + "' does not link: " + log);
    }
}

// The moved-from program is left with id 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)), source_(std::move(other.source_)),
      attributes_(std::move(other.attributes_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
        source_ = std::move(other.source_);
        attributes_ = std::move(other.attributes_);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Gives -1 for a program still waiting to be linked or a name that is not active in it; GL ignores
// values set at -1.
int GlProgram::uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GlProgram::bindBlock(const char* name, unsigned binding) const {
    if (!id_) return;
    GLuint index = glGetUniformBlockIndex(id_, name);
    if (index != GL_INVALID_INDEX) glUniformBlockBinding(id_, index, binding);
}

// The separable form refers to both programs by GL name and owns neither, so they must outlive it.
// The linked form owns its program and needs neither afterwards.
GlPipeline::GlPipeline(const GlProgram& vertex, const GlProgram& fragment) {
    if (!vertex.id()) {
        linked_ = GlProgram(vertex.name_ + " + " + fragment.name_,
                            {{GL_VERTEX_SHADER, vertex.source_}, {GL_FRAGMENT_SHADER, fragment.source_}}, false,
                            vertex.attributes_);
        return;
    }
#ifndef __EMSCRIPTEN__
    vertex_ = vertex.id();
    fragment_ = fragment.id();
    glGenProgramPipelines(1, &id_);
    glUseProgramStages(id_, GL_VERTEX_SHADER_BIT, vertex.id());
    glUseProgramStages(id_, GL_FRAGMENT_SHADER_BIT, fragment.id());
#endif
}

GlPipeline::GlPipeline(GlPipeline&& other) noexcept
    : id_(std::exchange(other.id_, 0)), vertex_(other.vertex_), fragment_(other.fragment_),
      linked_(std::move(other.linked_)) {}

GlPipeline& GlPipeline::operator=(GlPipeline&& other) noexcept {
    if (this != &other) {
#ifndef __EMSCRIPTEN__
        if (id_) glDeleteProgramPipelines(1, &id_);
#endif
        id_ = std::exchange(other.id_, 0);
        vertex_ = other.vertex_;
        fragment_ = other.fragment_;
        linked_ = std::move(other.linked_);
    }
    return *this;
}

GlPipeline::~GlPipeline() {
#ifndef __EMSCRIPTEN__
    if (id_) glDeleteProgramPipelines(1, &id_);
#endif
}

GlUniform GlPipeline::uniform(const char* name) const {
    if (!id_) return {linked_.id(), linked_.uniform(name)};
    // A name active in both stages resolves to the vertex stage alone. For one in neither, the
    // location is -1.
    if (int at = glGetUniformLocation(vertex_, name); at >= 0) return {vertex_, at};
    return {fragment_, glGetUniformLocation(fragment_, name)};
}

void GlPipeline::bindBlock(const char* name, unsigned binding) const {
    // Each separate stage has its own block bindings, so both are set; the names this form does
    // not use are 0 and skipped.
    for (GLuint program : {linked_.id(), vertex_, fragment_}) {
        if (!program) continue;
        GLuint index = glGetUniformBlockIndex(program, name);
        if (index != GL_INVALID_INDEX) glUniformBlockBinding(program, index, binding);
    }
}

void GlPipeline::setForGood(const char* name, int value) const {
    const GlUniform u = uniform(name);
    if (u.location < 0) return;
#ifndef __EMSCRIPTEN__
    if (id_) {
        glProgramUniform1i(u.program, u.location, value);
        return;
    }
#endif
    // The previous program is put back afterwards, so that what a GlDrawState remembers stays
    // true.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(u.program);
    glUniform1i(u.location, value);
    glUseProgram(static_cast<GLuint>(current));
}

// Separable stages take uniforms by program; a linked program only while it is in use.
#ifdef __EMSCRIPTEN__
#define ROLVEX_SET_UNIFORM(suffix, ...) glUniform##suffix(u.location, __VA_ARGS__)
#else
// The choice follows the context, not the program: glProgramUniform also serves a program linked
// whole.
#define ROLVEX_SET_UNIFORM(suffix, ...)                                                              \
    (capabilities.separable ? glProgramUniform##suffix(u.program, u.location, __VA_ARGS__)            \
                            : glUniform##suffix(u.location, __VA_ARGS__))
#endif
void setUniform(const GlUniform& u, float x) { ROLVEX_SET_UNIFORM(1f, x); }
void setUniform(const GlUniform& u, float x, float y) { ROLVEX_SET_UNIFORM(2f, x, y); }
void setUniform(const GlUniform& u, const Vec4& v) { ROLVEX_SET_UNIFORM(4fv, 1, glm::value_ptr(v)); }
#undef ROLVEX_SET_UNIFORM

void GlDrawState::use(const GlProgram& p) {
    if (p.id() == program) return;
    glUseProgram(p.id());
    program = p.id();
    // At most one of program and pipeline is nonzero after a use, matching what GL draws with.
    pipeline = 0;
}

void GlDrawState::use(const GlPipeline& p) {
    if (!p.id()) {
        use(p.linked());
        return;
    }
    // Both are tested because a program in use would hide a pipeline that is still bound.
    if (program == 0 && p.id() == pipeline) return;
    // A bound program overrides the pipeline.
    if (program != 0) glUseProgram(0);
#ifndef __EMSCRIPTEN__
    glBindProgramPipeline(p.id());
#endif
    program = 0;
    pipeline = p.id();
}

} // namespace engine

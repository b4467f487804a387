#include "web/GlDraw.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace web {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 screen;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec2 clip = position / screen * 2.0 - 1.0;
    gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
    vUv = uv;
    vColour = colour;
})";

// The atlas holds coverage only; colour comes from the vertex, as with the desktop's white texture.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D atlas;
in vec2 vUv;
in vec4 vColour;
out vec4 outColour;
void main() {
    outColour = vec4(vColour.rgb, vColour.a * texture(atlas, vUv).r);
})";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Why a shader of a program that would not link failed to compile, if one did.
std::string compileFailure(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return std::string("cannot compile a shader: ") + log;
}

// The program is handed to the browser's graphics process whole and asked about only once, when
// linked: each question waits for the answer, and a shader's compile status asked for before the
// link is a wait of its own. A failure is looked into only then.
GLuint link(const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE && error) {
        *error = compileFailure(vs);
        if (error->empty()) *error = compileFailure(fs);
        if (error->empty()) *error = "cannot link a drawing program";
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

GlDraw::~GlDraw() {
    if (stillFramebuffer_) glDeleteFramebuffers(1, &stillFramebuffer_);
    if (still_) glDeleteTextures(1, &still_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

void GlDraw::forget() {
    program_ = vao_ = vertexBuffer_ = indexBuffer_ = texture_ = 0;
    still_ = stillFramebuffer_ = 0;
    uploaded_ = stillValid_ = stillRefused_ = false;
    vertexRoom_ = indexRoom_ = 0;
    stillWidth_ = stillHeight_ = 0;
    viewWidth_ = viewHeight_ = 0;
}

bool GlDraw::restore(std::string* error) {
    // The lost context's objects are gone with it; their names mean nothing now.
    forget();
    return init(error);
}

bool GlDraw::init(std::string* error) {
    program_ = link(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    screenUniform_ = glGetUniformLocation(program_, "screen");

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr GLsizei stride = sizeof(plat::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(plat::Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(plat::Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(plat::Vertex, r)));

    glGenTextures(1, &texture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Nothing else draws on this context, so the one program, its vertices, the atlas and the
    // blending stay set from here on; a frame changes only what changed.
    glUseProgram(program_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);
    // Straight alpha for colour; the page behind the canvas never shows through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    return true;
}

void GlDraw::upload(const plat::GlyphAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows of one byte a texel are not padded to four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An atlas still being rasterised changes a band of rows a frame: only those go over.
    const plat::GlyphAtlas::Rows rows = atlas.changedSince(generation_);
    const bool whole = !uploaded_ || atlas.width() != textureWidth_ || atlas.height() != textureHeight_ ||
                       (rows.first == 0 && rows.end == atlas.height());
    if (whole) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels());
        textureWidth_ = atlas.width();
        textureHeight_ = atlas.height();
    } else if (rows.end > rows.first) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, atlas.width(), rows.end - rows.first, GL_RED,
                        GL_UNSIGNED_BYTE,
                        atlas.pixels() + static_cast<std::size_t>(rows.first) * atlas.width());
    }
    generation_ = atlas.generation();
    uploaded_ = true;
}

void GlDraw::uploadList(const plat::DrawList& list, std::size_t firstIndex) {
    // Only what will be drawn goes over: the indices from `firstIndex` on, from the start of the
    // index buffer, and the vertices of their pieces, at their place in the flat list in a buffer
    // as long as it. The pieces are laid out one after another as the flat list has them.
    std::size_t firstVertex = 0;
    bool any = false;
    flatVertices_.clear();
    flatIndices_.clear();
    list.forEachPiece(firstIndex, list.indexCount(), [&](const plat::DrawPiece& piece) {
        if (!any) firstVertex = piece.flatVertex;
        any = true;
        flatVertices_.resize(piece.flatVertex - firstVertex);
        flatVertices_.insert(flatVertices_.end(), piece.vertices + piece.firstVertex,
                             piece.vertices + piece.endVertex);
        const auto by = static_cast<std::uint32_t>(piece.toFlat()); // wraps round when it moves down
        const std::size_t start = flatIndices_.size();
        flatIndices_.insert(flatIndices_.end(), piece.indices, piece.indices + piece.indexCount);
        if (by != 0)
            for (std::size_t i = start; i < flatIndices_.size(); ++i)
                flatIndices_[i] += by;
    });
    constexpr std::size_t stride = sizeof(plat::Vertex);
    const std::size_t vertexBytes = list.vertexCount() * stride;
    const std::size_t indexBytes = flatIndices_.size() * sizeof(std::uint32_t);
    if (vertexBytes > vertexRoom_) {
        vertexRoom_ = vertexBytes + vertexBytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexRoom_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!flatVertices_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstVertex * stride),
                        static_cast<GLsizeiptr>(flatVertices_.size() * stride), flatVertices_.data());
    if (indexBytes > indexRoom_) {
        indexRoom_ = indexBytes + indexBytes / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexRoom_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (indexBytes > 0)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), flatIndices_.data());
    uploadedIndices_ = firstIndex;
}

void GlDraw::triangles(std::size_t firstIndex, std::size_t count) {
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>((firstIndex - uploadedIndices_) * sizeof(std::uint32_t)));
}

bool GlDraw::stillPicture(const plat::DrawList& list, int width, int height) {
    // Only a list laid out for exactly this canvas lines up with a picture of it.
    if (list.screen.x != static_cast<float>(width) || list.screen.y != static_cast<float>(height))
        return false;
    if (!still_ || width != stillWidth_ || height != stillHeight_) {
        if (!still_) glGenTextures(1, &still_);
        if (!stillFramebuffer_) glGenFramebuffers(1, &stillFramebuffer_);
        glBindTexture(GL_TEXTURE_2D, still_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, still_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        stillValid_ = false;
        if (!complete) {
            stillRefused_ = true; // no picture of that kind here: draw everything, every frame
            return false;
        }
        stillWidth_ = width;
        stillHeight_ = height;
    }
    if (stillValid_ && stillGeneration_ == list.stillGeneration) {
        uploadList(list, list.stillIndices);
        return true;
    }
    uploadList(list, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, stillFramebuffer_);
    glClear(GL_COLOR_BUFFER_BIT);
    triangles(0, list.stillIndices);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    stillValid_ = true;
    stillGeneration_ = list.stillGeneration;
    return true;
}

void GlDraw::draw(const plat::DrawList& list, const plat::GlyphAtlas& atlas, int width, int height) {
    if (width != viewWidth_ || height != viewHeight_) {
        glViewport(0, 0, width, height);
        if (program_) glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
        viewWidth_ = width;
        viewHeight_ = height;
    }
    if (!program_ || list.empty()) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (!uploaded_ || generation_ != atlas.generation()) upload(atlas);

    // Cleared even where the still picture covers it all: the browser readies a new frame's canvas
    // on its first clear or draw, and a copy before that would be lost.
    glClear(GL_COLOR_BUFFER_BIT);
    std::size_t first = 0;
    keptLast_ = keepStill_ && !stillRefused_ && list.stillIndices > 0 && stillPicture(list, width, height);
    if (keptLast_) {
        // The prefix covers the canvas opaquely: its picture is copied over every pixel.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        first = list.stillIndices;
    } else {
        uploadList(list, 0);
    }
    triangles(first, list.indexCount() - first);
}

std::vector<std::uint8_t> GlDraw::readAtlas(int width, int height) const {
    std::vector<std::uint8_t> out;
    if (!uploaded_) return out;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    std::vector<std::uint8_t> rgba = readPixels(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    out.resize(rgba.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = rgba[i * 4];
    return out;
}

std::vector<std::uint8_t> GlDraw::readPixels(int width, int height) const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

} // namespace web

/*
 * Shows a picture through a scene graph node by copying pixels straight from the image's memory
 * into an OpenGL texture. Create yields a node only when the window's desktop OpenGL context is
 * the current one; Update then makes the texture on its first call, refills it after a change of
 * size and otherwise sends rectangles of it. Update and the destructor reach OpenGL through the
 * current context, so both need the one the node was created under.
 */
#include "GlPictureNode.h"

#include <QtQuick/qsgtexture_platform.h>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace velmor {

namespace {

QOpenGLContext* ContextOf(QQuickWindow* window) {
    QSGRendererInterface* ri = window->rendererInterface();
    return static_cast<QOpenGLContext*>(ri->getResource(window, QSGRendererInterface::OpenGLContextResource));
}

}  // namespace

GlPictureNode* GlPictureNode::Create(QQuickWindow* window) {
    QOpenGLContext* context = ContextOf(window);
    // Later calls go to whichever context is current, so a node made under another one would put
    // its texture where the window does not draw from.
    if (!context || context->isOpenGLES() || QOpenGLContext::currentContext() != context) return nullptr;
    return new GlPictureNode(window);
}

GlPictureNode::~GlPictureNode() {
    // The wrapper made by fromNative does not own the OpenGL texture, so the two are deleted
    // separately.
    delete texture();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (texture_ && context) context->functions()->glDeleteTextures(1, &texture_);
}

void GlPictureNode::Update(const QImage& picture, const QRegion& changed, const QRectF& rect) {
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    const auto upload = [&](const QRect& r) {
        // The row length counts pixels, not bytes: with 800 bytes a line it is 200, so a part 10
        // pixels wide still steps a whole picture line between its rows. It goes back to 0 because
        // other uploads in this context share the setting.
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(picture.bytesPerLine() / 4));
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, r.x(), r.y(), r.width(), r.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                            picture.constScanLine(r.y()) + static_cast<qsizetype>(r.x()) * 4);
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    };
    if (picture.size() != size_ || !texture_) {
        if (!texture_) gl->glGenTextures(1, &texture_);
        gl->glBindTexture(GL_TEXTURE_2D, texture_);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer only reserves the storage; the upload that follows fills it.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width(), picture.height(), 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, nullptr);
        upload(picture.rect());
        size_ = picture.size();
        delete texture();
        setTexture(QNativeInterface::QSGOpenGLTexture::fromNative(texture_, window_, size_));
        setFiltering(QSGTexture::Nearest);
    } else if (!changed.isEmpty()) {
        gl->glBindTexture(GL_TEXTURE_2D, texture_);
        // OpenGL rejects a sub-image that reaches outside the texture, hence the clipping to the
        // picture.
        const QRegion parts = changed & picture.rect();
        for (const QRect& r : parts) upload(r);
        // The texture object stays the same here, so the renderer has to be told that its contents
        // are new.
        markDirty(QSGNode::DirtyMaterial);
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    setRect(rect);
}

}  // namespace velmor

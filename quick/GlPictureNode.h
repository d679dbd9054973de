// Private to the plugin: the item's picture as an OpenGL texture of its own,
// for windows whose scene graph draws with OpenGL. Only the parts that
// changed are uploaded (glTexSubImage2D); a new size uploads it whole. The
// node lives on the render thread, which also deletes it.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSGSimpleTextureNode>

class QQuickWindow;

namespace velmor {

class GlPictureNode : public QSGSimpleTextureNode {
public:
    // Null when the window's OpenGL cannot take the picture's pixels as they
    // are (OpenGL ES without BGRA uploads): the caller paints instead.
    static GlPictureNode* Create(QQuickWindow* window);
    ~GlPictureNode() override;
    GlPictureNode(const GlPictureNode&) = delete;
    GlPictureNode& operator=(const GlPictureNode&) = delete;

    // Brings the texture up to `picture` (device pixels): the `changed` part
    // of it, or all of it when the size differs. Shown over `rect` (item
    // coordinates).
    void Update(const QImage& picture, const QRegion& changed, const QRectF& rect);

private:
    explicit GlPictureNode(QQuickWindow* window) : window_(window) {}
    QQuickWindow* window_;
    unsigned texture_ = 0;
    QSize size_;
};

}  // namespace velmor

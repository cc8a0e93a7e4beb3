#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>

// The framework's image list: equal-sized images addressed by index. Held as
// QImage so that a program without a screen (the command-line tool) can fill it.
class CImageList
{
public:
    explicit CImageList(QSize size = QSize(16, 16)) : m_size(size) {}

    // Adds the bitmap (or an empty image when null) with the mask colour made
    // transparent; returns the new index.
    int Add(const QImage *bitmap, QColor mask);
    int GetImageCount() const { return int(m_images.size()); }
    QImage image(int index) const { return m_images.value(index); }
    // Made once per image and shared by every caller: a tree shows the same
    // few images on thousands of nodes.
    QIcon icon(int index) const;
    QSize imageSize() const { return m_size; }
    void DeleteImageList();

private:
    QSize m_size;
    QList<QImage> m_images;
    mutable QList<QIcon> m_icons; // beside m_images; null until first asked for
};

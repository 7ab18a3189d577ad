// Saving the picture as a PNG file through Qt's image writer.
#pragma once
#include <QImage>
#include <QString>

// Same contract as WriteBmpFile: complete file or none, earlier file kept.
bool WritePngFile(const QImage& image, const QString& path, QString* errorMessage);

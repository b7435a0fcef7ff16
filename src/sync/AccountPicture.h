#pragma once

#include <QByteArray>
#include <QImage>

// The account picture as shown by the settings and devices windows: the downloaded image cut
// to its inscribed ellipse, ringed by a gray 4-point line, encoded as PNG, at most MaxSide
// pixels wide and high.
class AccountPicture
{
public:
    static constexpr int MaxSide = 256;

    // Empty when the image is null or cannot be encoded.
    static QByteArray circularPng(const QImage &image);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotTransform: the three point mappings of a view and their geometry.
#include "geometry/knottransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Both polar mappings spread the picture's width over +-ANGLE_SPAN radians
// (about +-203.4 degrees), so the two ends of the picture overlap.
constexpr double ANGLE_SPAN = 3.5499966999999994;

// Truncates toward zero. A result beyond the int32 range (infinities
// included) is pinned to the nearest end of the range; NaN is handled by
// the caller before it gets here.
int32_t TruncateToInt(double d)
{
    if (d >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (d <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

} // namespace

CKnotTransform::CKnotTransform(double width, double height)
{
    SetImageSize(width, height);
    m_dScale = m_dRadius * 0.3333333333333333;
    m_nMode = TM_NONE;
    m_dMajor = 2.0;
    m_dMinor = 3.0;
    // 4 and 9 are the squares of the default axis factors 2 and 3.
    m_dXCoef = 1.0 / (m_dScale * m_dScale * 4.0);
    m_dYCoef = 1.0 / (m_dScale * m_dScale * 9.0);
}

void CKnotTransform::SetImageSize(double width, double height)
{
    m_dWidth = width;
    m_dHeight = height;
    m_dCenterX = m_dWidth * 0.5;
    m_dCenterY = m_dHeight * 0.5;
    m_dSmallerSide = std::min(m_dWidth, m_dHeight);
    m_dRadius = m_dSmallerSide * 0.5;
}

void CKnotTransform::SetEllipseAxes(double major, double minor)
{
    m_dScale = m_dRadius / std::max(major, minor);
    m_dMajor = major;
    m_dMinor = minor;
    m_dXCoef = 1.0 / (m_dScale * m_dScale * (major * major));
    m_dYCoef = 1.0 / (m_dScale * m_dScale * (minor * minor));
}

bool CKnotTransform::Map(double x, double y)
{
    m_dX = x;
    m_dY = y;
    switch (m_nMode) {
    case TM_ELLIPTIC: EllipticProjection(); break;
    case TM_POLAR_EXP: PolarExponential(); break;
    case TM_POLAR_LINEAR: PolarLinear(); break;
    default: return false;
    }
    // A degenerate image (zero width or height, a zero-sized ellipse) can
    // make a mapping undefined; such a point keeps its place instead of
    // taking an arbitrary integer.
    return !std::isnan(m_dResultX) && !std::isnan(m_dResultY);
}

void CKnotTransform::TransformPoint(int32_t& x, int32_t& y)
{
    // Whole pixels: the moved point is the integer point the mapping (or,
    // with none, the picture) receives.
    x = TruncateToInt(static_cast<double>(x) + m_nOffsetX);
    y = TruncateToInt(static_cast<double>(y) + m_nOffsetY);
    if (!Map(x, y))
        return;
    x = TruncateToInt(m_dResultX);
    y = TruncateToInt(m_dResultY);
}

void CKnotTransform::TransformPoint(int32_t& x, int32_t& y, double scale)
{
    if (scale == 1.0) {
        TransformPoint(x, y);
        return;
    }
    if (!(scale > 0.0))
        return;
    x = TruncateToInt(static_cast<double>(x) + m_nOffsetX);
    y = TruncateToInt(static_cast<double>(y) + m_nOffsetY);
    if (!Map(x / scale, y / scale))
        return;
    x = TruncateToInt(m_dResultX * scale);
    y = TruncateToInt(m_dResultY * scale);
}

void CKnotTransform::TransformPointExact(double& x, double& y, double scale)
{
    x += m_nOffsetX;
    y += m_nOffsetY;
    if (!(scale > 0.0) || !Map(x / scale, y / scale))
        return;
    x = m_dResultX * scale;
    y = m_dResultY * scale;
}

void CKnotTransform::TransformPoints(CPointBuffer& buffer, int count, double scale)
{
    const int size = buffer.Size();
    const int n = count < 0 ? size : std::min(count, size);
    for (int i = 0; i < n; ++i)
        TransformPoint(buffer[i].x, buffer[i].y, scale);
}

void CKnotTransform::PolarLinear()
{
    m_dAngle = ((m_dX - m_dCenterX) / m_dCenterX) * ANGLE_SPAN;
    const double rho = m_dY / m_dHeight;
    m_dResultX = m_dCenterX + m_dCenterX * rho * std::cos(m_dAngle);
    m_dResultY = m_dCenterY + m_dCenterY * rho * std::sin(m_dAngle);
    m_dX = m_dResultX;
    m_dY = m_dResultY;
}

void CKnotTransform::PolarExponential()
{
    m_dAngle = ((m_dX - m_dCenterX) / (m_dWidth * 0.5)) * ANGLE_SPAN;
    const double u = m_dY / m_dHeight + m_dY / m_dHeight + 1.0;
    const double rho = std::exp(std::fabs(u));
    m_dPolarX = rho * std::cos(m_dAngle);
    m_dPolarY = rho * std::sin(m_dAngle);
    // exp(3) is the radius of the bottom edge (u = 3); it lands on the
    // half-size of the image.
    const double d = 2.0 * std::exp(3.0);
    m_dResultX = m_dWidth * m_dPolarX / d + m_dWidth * 0.5;
    m_dResultY = m_dHeight * m_dPolarY / d + m_dHeight * 0.5;
    m_dX = m_dResultX;
    m_dY = m_dResultY;
}

void CKnotTransform::EllipticProjection()
{
    const double dx = m_dX - m_dCenterX;
    const double dy = m_dY - m_dCenterY;
    if (dx == 0.0) {
        // The slope is undefined on the vertical line through the centre;
        // use the limit along that line: the distance is scaled by the
        // vertical semi-axis over R. The centre itself stays put.
        m_dSlope = 0.0;
        m_dSignX = 0.0;
        m_dSignY = dy == 0.0 ? 0.0 : dy / std::fabs(dy);
        m_dSquareX = 0.0;
        m_dSquareY = m_dRadius * m_dSignY;
        m_dResultX = m_dCenterX;
        m_dResultY = dy == 0.0 ? m_dCenterY : m_dCenterY + m_dSignY * std::fabs(dy) * m_dScale * m_dMinor / m_dRadius;
        m_dX = m_dResultX;
        m_dY = m_dResultY;
        return;
    }

    m_dSlope = dy / dx;
    m_dSignX = dx / std::fabs(dx);
    // NaN for dy == 0, but then |dx| > |dy| and the sign is never used.
    m_dSignY = dy / std::fabs(dy);

    // Where the ray from the centre meets the ellipse.
    const double ex = m_dSignX * std::sqrt(1.0 / (m_dYCoef * m_dSlope * m_dSlope + m_dXCoef));
    const double ey = ex * m_dSlope;
    m_dX = ex;
    m_dY = ey;

    // Where the ray meets the square of half-side R.
    if (std::fabs(dx) > std::fabs(dy)) {
        m_dSquareX = m_dRadius * m_dSignX;
        m_dSquareY = m_dSquareX * m_dSlope;
    } else {
        m_dSquareY = m_dRadius * m_dSignY;
        m_dSquareX = m_dSquareY / m_dSlope;
    }

    const double t = m_dSignX * std::sqrt((ex * ex + ey * ey) *
                                          ((dx * dx + dy * dy) / (m_dSquareX * m_dSquareX + m_dSquareY * m_dSquareY)) /
                                          (m_dSlope * m_dSlope + 1.0));
    m_dResultX = m_dCenterX + t;
    m_dResultY = m_dCenterY + t * m_dSlope;
    m_dX = m_dResultX;
    m_dY = m_dResultY;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotTransform: the geometric mapping through which a view shows its knot
// (none, elliptic projection, polar exponential, polar linear).
#pragma once
#include "geometry/pointbuffer.h"

#include <cstdint>

enum TransformMode : int32_t {
    TM_NONE = 0,
    TM_ELLIPTIC = 1,
    TM_POLAR_EXP = 2,
    TM_POLAR_LINEAR = 3,
};

class CKnotTransform {
public:
    CKnotTransform(double width, double height);
    virtual ~CKnotTransform() = default;

    // Image geometry: follows the frame size at every render. Leaves the
    // ellipse, its scale and the mode alone.
    void SetImageSize(double width, double height);
    // Fixes the ellipse in pixels from the R of the last SetImageSize.
    void SetEllipseAxes(double major, double minor);

    // Where the band geometry lies in the picture being drawn (its layout's
    // offset, in that picture's pixels): every point is moved by it first,
    // then mapped. Set by the renderer for each picture it draws.
    void SetGeometryOffset(int32_t dx, int32_t dy)
    {
        m_nOffsetX = dx;
        m_nOffsetY = dy;
    }
    int32_t GetOffsetX() const { return m_nOffsetX; }
    int32_t GetOffsetY() const { return m_nOffsetY; }

    // Moves a geometry point by the offset and maps it.
    void TransformPoint(int32_t& x, int32_t& y);
    void TransformPoint(KnotPoint& p) { TransformPoint(p.x, p.y); }
    // Maps a point of a picture drawn `scale` times larger than the image
    // (a print): the same mapping as the view's, enlarged. The offset is
    // one of the enlarged picture.
    void TransformPoint(int32_t& x, int32_t& y, double scale);
    void TransformPoint(KnotPoint& p, double scale) { TransformPoint(p.x, p.y, scale); }
    // The same mapping in double, without truncating the moved point or
    // the result: for curves and vector pictures.
    void TransformPointExact(double& x, double& y, double scale = 1.0);
    // Maps the first `count` points (all points of the buffer when count < 0).
    void TransformPoints(CPointBuffer& buffer, int count = -1, double scale = 1.0);

    // Whether both map points alike at the same image size and offset: the
    // same mode and the same ellipse.
    bool SameMapping(const CKnotTransform& other) const
    {
        return m_nMode == other.m_nMode && m_dMajor == other.m_dMajor && m_dMinor == other.m_dMinor &&
               m_dScale == other.m_dScale && m_dXCoef == other.m_dXCoef && m_dYCoef == other.m_dYCoef;
    }

    int32_t GetMode() const { return m_nMode; }
    void SetMode(int32_t mode) { m_nMode = mode; }
    double GetMajorAxis() const { return m_dMajor; }
    double GetMinorAxis() const { return m_dMinor; }
    double GetScale() const { return m_dScale; }
    double GetXCoefficient() const { return m_dXCoef; }
    double GetYCoefficient() const { return m_dYCoef; }
    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    double GetRadius() const { return m_dRadius; }

private:
    // Runs the mapping of the current mode on (x, y); false when the mode
    // maps nothing or the result is undefined.
    bool Map(double x, double y);
    void EllipticProjection();
    void PolarExponential();
    void PolarLinear();

    double m_dX = 0.0, m_dY = 0.0;
    double m_dScale = 0.0;
    double m_dAngle = 0.0, m_dPolarX = 0.0, m_dPolarY = 0.0;
    double m_dResultY = 0.0, m_dResultX = 0.0;
    double m_dWidth = 0.0, m_dHeight = 0.0;
    double m_dSignX = 0.0, m_dSignY = 0.0, m_dSlope = 0.0;
    double m_dSmallerSide = 0.0;
    double m_dSquareX = 0.0, m_dSquareY = 0.0;
    double m_dCenterX = 0.0, m_dCenterY = 0.0;
    double m_dRadius = 0.0;
    int32_t m_nMode = TM_NONE;
    double m_dYCoef = 0.0;
    double m_dXCoef = 0.0;
    double m_dMajor = 2.0;
    double m_dMinor = 3.0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
};

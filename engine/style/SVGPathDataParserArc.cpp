// Elliptical arcs as runs of cubic curves. The endpoint form of the arc
// (radii, rotation, flags, end point) is turned into a centre and two
// angles, and the sweep is cut into pieces of at most 90 degrees, each
// approximated by one cubic.
#include "SVGPathDataParser.h"

#include <cfloat>
#include <cmath>

#include "SVGNormalizedAngle.h"

namespace {

typedef long double Wide;

const double kDegreesPerRadian = 57.29577951308232;
// Handle length of a quarter circle of radius 1.
const double kQuarterHandle = 0.5522847498307935;
// One run of 360 degrees is four quarter pieces and, after rounding, at
// most a sliver more.
const int kMostPieces = 5;

struct ArcPieces {
    float values[kMostPieces * 6];
    int count = 0;
};

bool fitsFloat(Wide value)
{
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

struct Centre {
    Wide x, y;
};

// Start and end angle (degrees) of the arc around a centre, and the
// counter-clockwise sweep between them in [0, 360).
void anglesAround(const Centre& centre, Wide k, Wide X1, Wide Y1, Wide X2, Wide Y2, Wide* theta1,
                  Wide* theta2, Wide* delta)
{
    *theta1 = std::atan2(Y1 - centre.y, (X1 - centre.x) * k) * kDegreesPerRadian;
    *theta2 = std::atan2(Y2 - centre.y, (X2 - centre.x) * k) * kDegreesPerRadian;
    *delta = *theta2 - *theta1;
    if (*delta < 0)
        *delta += 360;
}

} // namespace

void SVGPathDataParser::ConvertArcToInternalPathOps()
{
    const float* p = m_params;
    const Wide x1 = m_currentX, y1 = m_currentY;
    const Wide x2 = p[5], y2 = p[6];
    if (x1 == x2 && y1 == y2) {
        emitCurveTo(kPathOpCurveTo, m_currentX, m_currentY, m_currentX, m_currentY, m_currentX,
                    m_currentY);
        m_previousWasCurve = false;
        return;
    }
    Wide rx = std::fabs(static_cast<Wide>(p[0]));
    Wide ry = std::fabs(static_cast<Wide>(p[1]));
    // Without both radii there is no ellipse: the arc is the straight line
    // to its end point.
    if (!(rx > 0) || !(ry > 0)) {
        emitLineTo(p[5], p[6]);
        return;
    }
    const bool largeArc = p[3] != 0;
    const bool sweep = p[4] != 0;
    const double phi = p[2];
    double cosPhi, sinPhi;
    computeSinAndCosOfNormalizedAngle(normalizeDegrees(phi), &cosPhi, &sinPhi);
    const Wide c = cosPhi, s = sinPhi;

    // Into the frame of the ellipse's axes.
    const Wide X1 = c * x1 + s * y1, Y1 = -s * x1 + c * y1;
    const Wide X2 = c * x2 + s * y2, Y2 = -s * x2 + c * y2;
    const Wide P = rx * rx, R = ry * ry;

    // The centres lie on the line (t + lambda a, u - lambda b).
    const Wide a = (Y1 - Y2) * P;
    const Wide b = (X1 - X2) * R;
    const Wide m = ((Y1 - Y2) * (Y1 + Y2) * P + (X1 - X2) * (X1 + X2) * R) / 2;
    const Wide t = b != 0 ? m / b : 0;
    const Wide u = b != 0 ? 0 : m / a;
    const Wide dx = X1 - t, dy = Y1 - u;
    const Wide F = dx * R * a - b * P * dy;
    const Wide G = b * b * P + a * a * R;
    const Wide E = dy * dy * P + dx * dx * R;
    const Wide H = E - R * P;
    Wide D = F * F - G * H;

    Centre centre1, centre2;
    if (D >= 0) {
        const Wide r = std::sqrt(D);
        Wide M = F + r;
        if (std::fabs(F - r) > std::fabs(F + r))
            M = F - r;
        const Wide lambda1 = M / G;
        const Wide lambda2 = H == 0 ? 0 : H / M;
        centre1 = {t + lambda1 * a, u - lambda1 * b};
        centre2 = {t + lambda2 * a, u - lambda2 * b};
    } else {
        // The radii are too small to reach: the one centre half-way, with
        // the radii scaled up until the ellipse just fits.
        const Wide lambda = F / G;
        centre1 = centre2 = {t + lambda * a, u - lambda * b};
        const Wide scale = std::sqrt((G * E - F * F) / (R * P * G));
        rx *= scale;
        ry *= scale;
        D = 0;
    }

    const Wide k = ry / rx;
    Centre centre = centre1;
    Wide theta1, theta2, delta;
    anglesAround(centre, k, X1, Y1, X2, Y2, &theta1, &theta2, &delta);
    if (D != 0 && (int(largeArc) + int(sweep) + int(delta <= 180)) % 2 == 1) {
        centre = centre2;
        anglesAround(centre, k, X1, Y1, X2, Y2, &theta1, &theta2, &delta);
    }
    if (!sweep)
        delta = 360 - delta;
    const Wide direction = sweep ? 1 : -1;
    const Wide endAngle = theta1 + direction * delta;

    // Degenerate input (an overflowing radius, coincident points after
    // rounding) leaves no usable centre: draw the line instead of looping
    // on non-finite angles.
    if (!fitsFloat(centre.x) || !fitsFloat(centre.y) || !std::isfinite(rx) || !std::isfinite(ry)
        || !std::isfinite(theta1) || !std::isfinite(endAngle)) {
        emitLineTo(p[5], p[6]);
        return;
    }

    ArcPieces pieces;
    Wide startX = X1, startY = Y1;
    double cosStart, sinStart;
    computeSinAndCosOfNormalizedAngle(normalizeDegrees(static_cast<double>(theta1)), &cosStart,
                                      &sinStart);
    Wide angle = theta1;
    bool finished = false;
    while (!finished && angle != endAngle) {
        const Wide remaining = (endAngle - angle) * direction;
        Wide handle;
        double cosEnd, sinEnd;
        // The last allowed piece always ends the arc, whatever rounding
        // left over.
        if (remaining >= 90 && pieces.count < kMostPieces - 1) {
            angle += 90 * direction;
            handle = kQuarterHandle;
            sinEnd = static_cast<double>(direction) * cosStart;
            cosEnd = -static_cast<double>(direction) * sinStart;
        } else {
            const double half = static_cast<double>(remaining) / 2 / kDegreesPerRadian;
            handle = remaining == 0
                         ? 0
                         : static_cast<float>((4.0 / 3.0) * (1 - std::cos(half)) / std::sin(half));
            angle = endAngle;
            computeSinAndCosOfNormalizedAngle(normalizeDegrees(static_cast<double>(endAngle)),
                                              &cosEnd, &sinEnd);
            finished = true;
        }
        const Wide endX = centre.x + rx * cosEnd;
        const Wide endY = centre.y + ry * sinEnd;
        const Wide reach = handle * direction;
        const Wide values[6] = {
            startX - reach * rx * sinStart, startY + reach * ry * cosStart,
            endX + reach * rx * sinEnd,     endY - reach * ry * cosEnd,
            endX,                           endY,
        };
        float* out = pieces.values + pieces.count * 6;
        for (int i = 0; i < 6; i += 2) {
            Wide x = values[i], y = values[i + 1];
            if (phi != 0) {
                const Wide rotatedX = c * x - s * y;
                y = s * x + c * y;
                x = rotatedX;
            }
            if (!fitsFloat(x) || !fitsFloat(y)) {
                emitLineTo(p[5], p[6]);
                return;
            }
            out[i] = static_cast<float>(x);
            out[i + 1] = static_cast<float>(y);
        }
        ++pieces.count;
        startX = endX;
        startY = endY;
        cosStart = cosEnd;
        sinStart = sinEnd;
    }
    if (pieces.count == 0) {
        emitLineTo(p[5], p[6]);
        return;
    }
    pieces.values[pieces.count * 6 - 2] = p[5];
    pieces.values[pieces.count * 6 - 1] = p[6];

    ensureRoom(static_cast<uint32_t>(pieces.count), static_cast<uint32_t>(pieces.count) * 6);
    for (int i = 0; i < pieces.count; ++i) {
        appendOp(i == 0 ? kPathOpCurveTo : kPathOpArcCurveTo);
        appendFloats(pieces.values + i * 6, 6);
    }
    m_currentX = p[5];
    m_currentY = p[6];
    m_previousWasCurve = false;
}

// The animators of transforms: one transform of a kind (translate, scale,
// rotate, skewX, skewY) with interpolated parameters, multiplied into the
// running matrix; and motion along a path or between two points, which
// translates (and may turn) the element.
#ifndef C_TRANSFORM_TRAIT_ANIMATORS_H
#define C_TRANSFORM_TRAIT_ANIMATORS_H

#include <cstdint>

#include "CGeometryTraitContainers.h"
#include "CTraitAnimator.h"
#include "PathIntervalType.h"
#include "SVGMatrix.h"
#include "SVGPathType.h"

class CTransformTraitAnimator : public CTraitAnimator {
public:
    enum Kind : uint32_t { kTranslate = 1, kScale = 2, kRotate = 3, kSkewX = 4, kSkewY = 5 };

    // A translation until setInfo names the kind.
    CTransformTraitAnimator(SVGTraitElement* element, const CTraitContainer* container,
                            unsigned int valueOffset);

    // The transform kind (1 to 5).
    void setInfo(unsigned int kind) override;
    // The parameters of a value of the kind, separated by commas or blanks:
    // translate tx [ty] (ty 0), scale sx [sy] (sy sx), rotate angle [cx cy]
    // (the angle may carry deg, rad or grad), skewX and skewY one angle.
    // Missing parameters are 0; false for none or too many.
    bool parseNumberList(const XPString& text, float* out) const;
    // The same for a value of the kind given with at most `parameterCount`
    // numbers (a motion's points are translations, two); `out` holds three.
    static bool parseParameters(const XPString& text, uint32_t kind, uint32_t parameterCount,
                                float* out);
    // Between the parameters: the distance of the translations, the larger
    // scale change, the distance of angle and centre, the skew change.
    float getDistance(const SVGTraitElement* element, const CParentLink* link,
                      const XPString& from, const XPString& to) const override;
    // An empty text is no distance.
    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    // False when a value does not parse.
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    // Makes the running matrix the identity; true when it was not.
    static bool setIdentity();
    // Whether a to animation at this fraction has replaced the value.
    static bool replacesValue(float fraction);

    unsigned int getKind() const { return m_kind; }

    static SVGMatrix m_animatedResult;

protected:
    // The matrix of one transform of the animator's kind.
    SVGMatrix matrixOf(const float parameters[3]) const;
    bool writeRunningResult() const;

    uint32_t m_kind;
    uint32_t m_parameterCount;
    float m_from[3];
    float m_to[3];
    float m_repeatDistance[3];
    float m_accumulated[3];
};

// Motion: between two points (values mode) or along one interval of a
// motion path (path mode), turned by a fixed angle or along the direction
// of motion (auto, or auto-reverse turned half round).
class CMotionAnimator : public CTransformTraitAnimator {
public:
    CMotionAnimator(SVGTraitElement* element, const CTraitContainer* container,
                    unsigned int valueOffset);

    void setRotation(const CRotateAngle& angle);
    // Two numbers; an empty text is no distance.
    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    void setRepeatDistance(float dx, float dy);
    // Values mode: from and to are points.
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    // Path mode: a line, closepath or curve interval of the path; false
    // when the interval does not lie within the path.
    bool setPathInterval(const SVGPathType& path, const PathIntervalType& interval,
                         unsigned int iteration, AnimationType type);
    // The part of the path interval the next fractions cover, as shares of
    // its length (0 to 1, either way round); the whole interval until set.
    void setPathRange(float from, float to);
    bool applyAnimation(const CParentLink* link, float fraction) override;

    const SVGMatrix& getRotation() const { return m_rotation; }
    bool isPathMode() const { return m_pathMode; }

private:
    // The rotation of the automatic modes from a direction; a zero
    // direction gives the identity, or keeps the rotation when asked to.
    void turnTowards(double dx, double dy, bool keepWhenZero);
    bool rotatesAutomatically() const { return m_rotateMode != CRotateAngle::kAngle; }
    void pointOnCurve(float fraction, float* x, float* y);

    bool m_pathMode = false;
    SVGMatrix m_rotation;
    int32_t m_rotateMode = CRotateAngle::kAngle;
    float m_angle = 0;
    SVGPathType m_path;
    PathIntervalType m_interval;
    float m_rangeFrom = 0;
    float m_rangeTo = 1;
    bool m_curve = false;
    // The interval's ends in values mode and on lines.
    float m_start[2] = {0, 0};
    float m_end[2] = {0, 0};
};

#endif // C_TRANSFORM_TRAIT_ANIMATORS_H

// Sets a flag for the length of a scope and clears it however the scope
// ends, so that a guard against re-entry never stays set after a throw.
#ifndef SVG_SCOPED_FLAG_H
#define SVG_SCOPED_FLAG_H

class SVGScopedFlag {
public:
    explicit SVGScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SVGScopedFlag() { m_flag = false; }
    SVGScopedFlag(const SVGScopedFlag&) = delete;
    SVGScopedFlag& operator=(const SVGScopedFlag&) = delete;

private:
    bool& m_flag;
};

#endif // SVG_SCOPED_FLAG_H

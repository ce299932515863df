/*
 * Records glyph outlines as steps and points and replays them into other callbacks. All glyphs of
 * one object share two arrays: keep() appends to them through Recorder and notes where the glyph
 * begins, and decompose() walks on from there. Nothing is removed singly, so those indexes hold
 * until clear(). s_pointsKept counts the points of all objects together and has to change along
 * with each m_points.
 */
#include "KeptGlyphs.h"

namespace fontane {

size_t KeptGlyphs::s_pointsKept = 0;

// Collects the decomposition's calls as steps and points.
struct KeptGlyphs::Recorder {
    KeptGlyphs& kept;

    static Recorder& of(void* user) { return *static_cast<Recorder*>(user); }

    // The step alone tells decompose() how many points to take: one for a move or line, two for a
    // conic, three for a cubic.
    void add(Step step, std::initializer_list<const FT_Vector*> points)
    {
        kept.m_steps.push_back(step);
        for (const FT_Vector* point : points)
            kept.m_points.push_back(*point);
    }

    static int moveTo(const FT_Vector* to, void* user)
    {
        of(user).add(Step::move, {to});
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user)
    {
        of(user).add(Step::line, {to});
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        of(user).add(Step::conic, {control, to});
        return 0;
    }
    static int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        of(user).add(Step::cubic, {control1, control2, to});
        return 0;
    }
};

const KeptGlyphs::Glyph* KeptGlyphs::find(int32_t glyph) const
{
    const auto kept = m_glyphs.find(glyph);
    // The pointer stays good while other glyphs are added, since unordered_map does not move its
    // elements; clear() ends it.
    return kept == m_glyphs.end() ? nullptr : &kept->second;
}

const KeptGlyphs::Glyph& KeptGlyphs::keep(int32_t glyph, FT_GlyphSlot slot)
{
    Glyph kept;
    kept.metrics = slot->metrics;
    kept.isOutline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    // The worst case is tested before recording starts. With a bound of 524288, an outline of 100
    // points is kept only while the count is at most 523988.
    if (kept.isOutline && s_pointsKept + size_t(slot->outline.n_points) * 3 <= kMostPoints) {
        // The decomposition gives at most three points for each point of
        // the outline (a conic's control with the on-curve point implied
        // after it, and each contour's closing).
        kept.firstStep = static_cast<uint32_t>(m_steps.size());
        kept.firstPoint = static_cast<uint32_t>(m_points.size());
        static const FT_Outline_Funcs kRecord = {&Recorder::moveTo, &Recorder::lineTo, &Recorder::conicTo,
                                                 &Recorder::cubicTo, 0, 0};
        Recorder recorder{*this};
        try {
            kept.complete = FT_Outline_Decompose(&slot->outline, &kRecord, &recorder) == 0;
            kept.stepCount = static_cast<uint32_t>(m_steps.size() - kept.firstStep);
            kept.outlineKept = true;
            // Only the points recorded are counted: a square of four on-curve points was tested as
            // 12 but adds 5, one move and four lines.
            s_pointsKept += m_points.size() - kept.firstPoint;
        } catch (...) {
            // The count has not been raised yet, so only the arrays are cut back.
            m_steps.resize(kept.firstStep);
            m_points.resize(kept.firstPoint);
            throw;
        }
    }
    try {
        // Keeping the same number again replaces the entry; its older steps and points stay in the
        // arrays until clear().
        return m_glyphs[glyph] = kept;
    } catch (...) {
        if (kept.outlineKept) {
            // The count goes down first, because the number to take off is read from m_points
            // before it shrinks.
            s_pointsKept -= m_points.size() - kept.firstPoint;
            m_steps.resize(kept.firstStep);
            m_points.resize(kept.firstPoint);
        }
        throw;
    }
}

bool KeptGlyphs::decompose(const Glyph& glyph, const FT_Outline_Funcs& funcs, void* user) const
{
    const FT_Vector* point = m_points.data() + glyph.firstPoint;
    const Step* step = m_steps.data() + glyph.firstStep;
    for (const Step* end = step + glyph.stepCount; step != end; ++step) {
        int error = 0;
        switch (*step) {
        case Step::move:
            error = funcs.move_to(point, user);
            point += 1;
            break;
        case Step::line:
            error = funcs.line_to(point, user);
            point += 1;
            break;
        case Step::conic:
            error = funcs.conic_to(point, point + 1, user);
            point += 2;
            break;
        case Step::cubic:
            error = funcs.cubic_to(point, point + 1, point + 2, user);
            point += 3;
            break;
        }
        if (error != 0)
            return false;
    }
    return glyph.complete;
}

void KeptGlyphs::clear()
{
    // This must come before the array is emptied. A second call, such as the destructor's, takes
    // off 0.
    s_pointsKept -= m_points.size();
    m_glyphs.clear();
    m_steps.clear();
    m_points.clear();
}

} // namespace fontane

/*
 * Links running package calls into a list whose nodes sit inside the SOMAutoFrame objects:
 * construction pushes one, destruction restores the previous head, and SOMStackGet reads it.
 */
#include "SOMAutoFrame.h"

#include "SOMPackage.h"

SOMCallFrame_s* SOMAutoFrame::s_stack = nullptr;

SOMAutoFrame::SOMAutoFrame(int classId, int method, const SOMFramework_s* framework,
                           void* data)
{
    const int32_t depth = s_stack ? s_stack->depth + 1 : 0;
    // Checked before linking, since a throwing constructor runs no destructor: depth 25 is
    // accepted, 26 throws with the chain unchanged.
    if (depth > kMaxDepth)
        throw SOMErrorInfo_s{18, 0, nullptr};
    m_frame.classId = classId;
    m_frame.method = method;
    m_frame.depth = depth;
    m_frame.framework = framework;
    m_frame.data = data;
    m_frame.previous = s_stack;
    s_stack = &m_frame;
}

SOMAutoFrame::~SOMAutoFrame()
{
    s_stack = m_frame.previous;
}

void SOMPackageLock() {}

int SOMPackageUnlock()
{
    return 0;
}

SOMCallFrame_s* SOMStackGet()
{
    return SOMAutoFrame::s_stack;
}

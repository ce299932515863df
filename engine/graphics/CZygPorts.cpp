/*
 * Tables are bound base class first, and each step runs only while the port is still valid, so one
 * failed lookup skips the later ones.
 */
#include "CZygPorts.h"

CZygGStatePort::CZygGStatePort(ZygPort* port) : CZygPort(port)
{
    bindGState();
}

void CZygGStatePort::bindGState()
{
    if (!isValid())
        return;
    m_gstate = GetGlobalZygGStatePortInterfaceProcs();
    if (!m_gstate)
        clear();
}

CZygRasterPort::CZygRasterPort(ZygPort* port) : CZygGStatePort(port)
{
    if (!isValid())
        return;
    m_raster = GetGlobalZygRasterPortInterfaceProcs();
    if (!m_raster) {
        clear();
        // Already bound by the base constructor, so an emptied wrapper would otherwise still hand
        // out graphics-state procedures.
        m_gstate = nullptr;
    }
}

CZygDisplayListPort::CZygDisplayListPort(ZygPort* port) : CZygPort(port)
{
    if (!isValid())
        return;
    m_displayList = GetGlobalZygDisplayListPortInterfaceProcs();
    if (!m_displayList)
        clear();
}

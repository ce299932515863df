// Wrappers of port objects. Every port wrapper holds the port and its port
// method table (looked up on CZygPort::fTerm, shared by all of them) and
// adds the procedure tables of the interfaces it uses:
//   CZygGStatePort       graphics state
//   CZygRasterPort       graphics state, raster port
//   CZygDisplayListPort  display list
//   CZygFlatteningPort   graphics state, flattening (CZygFlatteningPort.h)
// A port made from an object whose tables cannot all be had is released
// and the wrapper stays empty.
#ifndef CZYG_PORTS_H
#define CZYG_PORTS_H

#include "CZygObjects.h"

class CZygGStatePort : public CZygPort {
public:
    CZygGStatePort() = default;
    explicit CZygGStatePort(ZygPort* port);

    const _t_ZygGStatePortInterface* getGStateProcs() const { return m_gstate; }

protected:
    // Binds the graphics-state table to a port already held.
    void bindGState();

    const _t_ZygGStatePortInterface* m_gstate = nullptr;
};

class CZygRasterPort : public CZygGStatePort {
public:
    CZygRasterPort() = default;
    explicit CZygRasterPort(ZygPort* port);

    const _t_ZygRasterPortInterface* getRasterProcs() const { return m_raster; }

private:
    const _t_ZygRasterPortInterface* m_raster = nullptr;
};

class CZygDisplayListPort : public CZygPort {
public:
    CZygDisplayListPort() = default;
    explicit CZygDisplayListPort(ZygPort* port);

    const _t_ZygDisplayListPortInterface* getDisplayListProcs() const { return m_displayList; }

private:
    const _t_ZygDisplayListPortInterface* m_displayList = nullptr;
};

#endif // CZYG_PORTS_H

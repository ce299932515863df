// Puts the port's matrix back as it was found when the object ends,
// instead of undoing a transform with its inverse, which a singular
// transform lacks.
#ifndef SAVED_PORT_MATRIX_H
#define SAVED_PORT_MATRIX_H

#include "SVGMatrix.h"
#include "SVGPort.h"

class SavedPortMatrix {
public:
    explicit SavedPortMatrix(SVGPort* port) : m_port(port) { port->GetMatrix(&m_matrix); }
    SavedPortMatrix(const SavedPortMatrix&) = delete;
    SavedPortMatrix& operator=(const SavedPortMatrix&) = delete;
    ~SavedPortMatrix() { m_port->SetMatrix(&m_matrix); }

private:
    SVGPort* m_port;
    SVGMatrix m_matrix = SVGMatrix::identity;
};

#endif // SAVED_PORT_MATRIX_H

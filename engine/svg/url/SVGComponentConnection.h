// The connection of a local file read by the stand-alone component: the
// whole file goes to the receiver before getData returns.
#ifndef SVG_COMPONENT_CONNECTION_H
#define SVG_COMPONENT_CONNECTION_H

#include "SynchronousURLConnection.h"

class SVGComponentConnection : public SynchronousURLConnection {
public:
    using SynchronousURLConnection::SynchronousURLConnection;

private:
    ~SVGComponentConnection() override = default;
};

#endif // SVG_COMPONENT_CONNECTION_H

// The connection of a data: URL, made running by the host's getData and
// decoded into its receiver before getData returns.
#ifndef DATA_PROTOCOL_CONNECTION_H
#define DATA_PROTOCOL_CONNECTION_H

#include "SynchronousURLConnection.h"

class DataProtocolConnection : public SynchronousURLConnection {
public:
    using SynchronousURLConnection::SynchronousURLConnection;

private:
    ~DataProtocolConnection() override = default;
};

#endif // DATA_PROTOCOL_CONNECTION_H

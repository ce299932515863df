// Which part of loading a document an external URL holds up (bits; a URL
// may carry both).
#ifndef EXTERNAL_URL_TYPE_H
#define EXTERNAL_URL_TYPE_H

enum ExternalURLType : unsigned int {
    // Style sheets of xml-stylesheet instructions: parsing cannot finish.
    kExternalURLRequiredBeforeParsing = 1,
    // External scripts: the load event cannot fire.
    kExternalURLRequiredBeforeOnload = 2
};

#endif // EXTERNAL_URL_TYPE_H

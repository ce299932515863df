/*
 * Writes a comment's data unescaped between its delimiters and clones the node through the copy
 * constructor, which takes the data along.
 */
#include "XPComment.h"

XPComment::XPComment(XPDocument* document, const XPString& data)
    : XPCharacterData(document, COMMENT_NODE, data)
{
}

XPComment::XPComment(const XPComment& other) = default;

XPComment::~XPComment() = default;

void XPComment::printNode(XPString& output) const
{
    output += "<!--";
    output += getData();
    output += "-->";
}

XPNode* XPComment::cloneNodeShallow() const
{
    return new XPComment(*this);
}

// A tolerant reader of the one small XML format the update server answers
// with: a root element "KelvoVistane" whose children "ver", "build",
// "size", "url", "interval" (all required) and "intervalMin" (optional)
// carry the values as text. Attributes, other elements and text elsewhere
// are passed over. Parsing happens in the constructor.
#ifndef MINI_XML_PARSER_H
#define MINI_XML_PARSER_H

#include "XPString.h"

class MiniXMLParser {
public:
    enum Status {
        kComplete = 0,        // all required values, every element closed
        kIncomplete = 1,      // values missing or elements left open: all reset
        kTooDeep = 2,         // the parse stopped; values read so far stand
        kUnmatchedEndTag = 3, // (the same for the stops below)
        kWrongRoot = 4,
        kSecondRoot = 5,
        kMalformed = 6
    };
    // Bits of the values found.
    enum Found : unsigned int {
        kFoundVersion = 1,
        kFoundBuild = 2,
        kFoundSize = 4,
        kFoundURL = 8,
        kFoundInterval = 16,
        kFoundRequired = 31
    };
    // Kinds of items processNextTagOrText answers.
    enum Item { kNoItem = 0, kStartTag = 1, kEndTag = 2, kText = 3 };

    static constexpr int kMaxDepth = 30;

    explicit MiniXMLParser(const XPString& text);

    // Every value back to its default (found bits and status untouched).
    void resetValues();
    void parse();
    // The next tag or text from position; the tag's name or the text
    // (trailing blanks removed) goes to token.
    int processNextTagOrText(unsigned long& position, XPString& token);
    // The name of the tag that starts at start: up to a blank or the ">"
    // at closePosition. False without a ">" or a name.
    bool getTagName(unsigned long start, unsigned long& closePosition, unsigned long& nameEnd,
                    XPString& name);

    int getStatus() const { return m_status; }
    unsigned int getFound() const { return m_found; }
    const XPString& getVersionText() const { return m_versionText; }
    double getVersion() const { return m_version; }
    const XPString& getBuildText() const { return m_buildText; }
    double getBuild() const { return m_build; }
    unsigned long getSize() const { return m_size; }
    const XPString& getURL() const { return m_url; }
    long getMinimumInterval() const { return m_minimumInterval; }
    long getInterval() const { return m_interval; }

private:
    bool isWhitespace(char c) const;
    unsigned long skipWhitespace(unsigned long position) const;
    // Keeps the text of a child of the root by the child's name.
    void storeValue(const XPString& name, const XPString& text);

    XPString m_text;
    XPString m_whitespace;
    int m_status = kIncomplete;
    XPString m_versionText;
    double m_version = 0;
    XPString m_buildText;
    double m_build = 0;
    XPString m_sizeText;
    unsigned long m_size = 0;
    XPString m_url;
    XPString m_minimumIntervalText;
    long m_minimumInterval = -1;
    XPString m_intervalText;
    long m_interval = 0;
    unsigned int m_found = 0;
};

#endif // MINI_XML_PARSER_H

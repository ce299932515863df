// The media a sheet, an import rule or a media rule is for, in order.
#ifndef MEDIA_LIST_H
#define MEDIA_LIST_H

#include "CSSList.h"
#include "CSSObject.h"
#include "XPString.h"

class MediaList : public CSSObject {
public:
    MediaList() = default;
    MediaList(const MediaList&) = delete;
    MediaList& operator=(const MediaList&) = delete;
    ~MediaList() override;

    int getClass() const override { return 28; }

    unsigned long getLength() const { return m_media.getLength(); }
    // A copy of the medium, or "" out of range.
    XPString item(unsigned long index) const;
    // "screen,print"; "" for an empty list.
    XPString getMediaText() const;
    // Text that is not a media list leaves the list unchanged.
    void setMediaText(const XPString& text);
    // Exact comparison; nothing when absent.
    void deleteMedium(const XPString& medium);
    // Appending a present medium moves it to the end.
    void appendMedium(const XPString& medium);
    // True when the medium or "all" is listed (exact comparisons).
    bool containsMediumOrAll(const XPString& medium) const;

private:
    void deleteAllMedia();

    CSSList m_media;
};

#endif // MEDIA_LIST_H

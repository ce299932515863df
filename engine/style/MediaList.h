// The media a sheet, an import rule or a media rule is for, in order.
#ifndef MEDIA_LIST_H
#define MEDIA_LIST_H

#include "CSSList.h"
#include "CSSObject.h"
#include "XPHashIndex.h"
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
    // The listed medium equal to `medium`, or null.
    XPString* findMedium(const XPString& medium) const;
    void indexMedium(XPString* medium) const;

    CSSList m_media;
    // The media by their text, made once a search would visit more media
    // than the index costs: a list may name thousands. Without it (or when
    // its allocation fails) the media are searched one by one.
    mutable XPHashIndex* m_index = nullptr;
};

#endif // MEDIA_LIST_H

// Marks every call into the graphics manager and the font engine. All of
// them happen on the browser's GUI thread, so the guard takes no lock; it
// keeps the places that would need one easy to find.
#ifndef ZYG_LOCKER_H
#define ZYG_LOCKER_H

class ZygLocker {
public:
    ZygLocker() {}
    ~ZygLocker() {}
    ZygLocker(const ZygLocker&) = delete;
    ZygLocker& operator=(const ZygLocker&) = delete;

    static void assertLocked() {}
};

inline void assertZygLocked() {}

#endif // ZYG_LOCKER_H

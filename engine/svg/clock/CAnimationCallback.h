// What a drawing document tells its host about its animation clock.
#ifndef C_ANIMATION_CALLBACK_H
#define C_ANIMATION_CALLBACK_H

class CAnimationCallback {
public:
    virtual ~CAnimationCallback() = default;
    virtual void animationDurationChanged(bool indefinite, long duration) = 0;
    virtual void pauseStateChanged(bool paused, long time) = 0;
    virtual void muteStateChanged(bool muted, long time) = 0;
};

#endif // C_ANIMATION_CALLBACK_H

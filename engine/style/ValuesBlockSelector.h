// Which of an element's two value blocks to read or write: the base
// values (attributes, presentation attributes, the cascade) or the
// animated ones, which are the same block until the element is animated.
#ifndef VALUES_BLOCK_SELECTOR_H
#define VALUES_BLOCK_SELECTOR_H

enum ValuesBlockSelector {
    kBaseValues = 0,
    kAnimatedValues = 1
};

#endif // VALUES_BLOCK_SELECTOR_H

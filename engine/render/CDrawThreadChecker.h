// Marks the objects that only the drawing thread may touch. It holds no
// state and checks nothing: the engine draws on one thread.
#ifndef C_DRAW_THREAD_CHECKER_H
#define C_DRAW_THREAD_CHECKER_H

class CDrawThreadChecker {};

#endif // C_DRAW_THREAD_CHECKER_H

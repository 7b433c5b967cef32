#pragma once

// PARLIVO_FOR_EACH(macro, a, b, c) expands to macro(0, a) macro(0 + 1, b) macro(0 + 1 + 1, c):
// each argument with its position as a constant expression. Handles up to 256 arguments.
#define PARLIVO_FOR_EACH(macro, ...) \
    __VA_OPT__(PARLIVO_PP_EXPAND4(PARLIVO_FOR_EACH_STEP_(macro, 0, __VA_ARGS__)))

#define PARLIVO_FOR_EACH_STEP_(macro, index, first, ...) \
    macro(index, first) __VA_OPT__(PARLIVO_FOR_EACH_AGAIN_ PARLIVO_PP_PARENS_(macro, index + 1, __VA_ARGS__))
#define PARLIVO_FOR_EACH_AGAIN_() PARLIVO_FOR_EACH_STEP_
#define PARLIVO_PP_PARENS_ ()

// Each level rescans its argument four times as often as the level below: 4^4 = 256 steps.
#define PARLIVO_PP_EXPAND4(...) \
    PARLIVO_PP_EXPAND3(PARLIVO_PP_EXPAND3(PARLIVO_PP_EXPAND3(PARLIVO_PP_EXPAND3(__VA_ARGS__))))
#define PARLIVO_PP_EXPAND3(...) \
    PARLIVO_PP_EXPAND2(PARLIVO_PP_EXPAND2(PARLIVO_PP_EXPAND2(PARLIVO_PP_EXPAND2(__VA_ARGS__))))
#define PARLIVO_PP_EXPAND2(...) \
    PARLIVO_PP_EXPAND1(PARLIVO_PP_EXPAND1(PARLIVO_PP_EXPAND1(PARLIVO_PP_EXPAND1(__VA_ARGS__))))
#define PARLIVO_PP_EXPAND1(...) __VA_ARGS__

// PARLIVO_PP_APPLY(m, x, PARLIVO_PP_UNPAREN (a, b)) calls m(x, a, b).
#define PARLIVO_PP_APPLY(macro, ...) macro(__VA_ARGS__)
#define PARLIVO_PP_UNPAREN(...) __VA_ARGS__

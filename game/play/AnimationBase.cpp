/*
 * The empty default lets pieces without a random state skip the override.
 */
#include "game/play/AnimationBase.h"

void AnimationBase::RandomTest(AnimationTestManager*) {}

/*
 * Builds MarkerAction values for one kind of action each, setting the fields that kind needs and
 * leaving the others as MarkerAction starts them.
 */
#pragma once

#include "model/MarkerAction.h"

// Marker actions as the tests write them.
inline MarkerAction sceneAction (int target, bool continues = false, int degree = 0)
{
    MarkerAction a;
    a.action = ActionKind::scene;
    a.sceneTarget = target;
    a.sceneContinue = continues;
    // A scene action's degree travels in transposeAmount, the field that transpose and degree
    // actions use too.
    a.transposeAmount = degree;
    return a;
}

inline MarkerAction paramAction (int kind, int value)
{
    MarkerAction a;
    a.action = ActionKind::param;
    a.paramKind = kind;
    a.paramValue = value;
    return a;
}

inline MarkerAction transposeAction (int amount, int unit)
{
    MarkerAction a;
    a.action = ActionKind::transpose;
    a.transposeAmount = amount;
    a.transposeUnit = unit;
    return a;
}

inline MarkerAction degreeAction (int amount)
{
    MarkerAction a;
    a.action = ActionKind::degree;
    a.transposeAmount = amount;
    return a;
}

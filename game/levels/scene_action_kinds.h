#pragma once
// The ten kinds of scene action. Entries that name a level, tooltip or part that does not exist are
// skipped and logged.
#include "game/levels/scene_action.h"

// Tooltip part: marked changed. Level part of a hidden-object scene: active, not changed.
class CSceneActionActivate : public CSceneAction
{
public:
    explicit CSceneActionActivate(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// Tooltip part: not changed. Level part of a hidden-object scene: neither active nor changed.
class CSceneActionDeactivate : public CSceneAction
{
public:
    explicit CSceneActionDeactivate(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// Hidden at once, a running fade stopped.
class CSceneActionHide : public CSceneAction
{
public:
    explicit CSceneActionHide(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// Shown at once, a running fade stopped.
class CSceneActionShow : public CSceneAction
{
public:
    explicit CSceneActionShow(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// Byte pairs (param, level): the level's current param. The argument is not used.
class CSceneActionSetParam : public CSceneAction
{
public:
    explicit CSceneActionSetParam(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// u32 entries (tooltip << 16 | part): the tooltip toggles, with a fade, its parts that mirror that part
// of the level whose element id is the argument. With SCENE_ACTION_NO_ARGUMENT nothing changes and the
// answer is RESULT_FAIL.
class CSceneActionTogglePart : public CSceneAction
{
public:
    explicit CSceneActionTogglePart(CWorldPrivate* world) : CSceneAction(world, 4) {}
    ResultCode Execute(uint32_t argument) override;
};

// u8 tooltip indices.
class CSceneActionEnableTooltip : public CSceneAction
{
public:
    explicit CSceneActionEnableTooltip(CWorldPrivate* world) : CSceneAction(world, 1) {}
    ResultCode Execute(uint32_t argument) override;
};

class CSceneActionDisableTooltip : public CSceneAction
{
public:
    explicit CSceneActionDisableTooltip(CWorldPrivate* world) : CSceneAction(world, 1) {}
    ResultCode Execute(uint32_t argument) override;
};

// Byte pairs (part, level): the part is drawn and hit-tested with the screen-fixed view.
class CSceneActionPinToScreen : public CSceneAction
{
public:
    explicit CSceneActionPinToScreen(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// Byte pairs (part, level): the part is found without a toolbar entry.
class CSceneActionUnlist : public CSceneAction
{
public:
    explicit CSceneActionUnlist(CWorldPrivate* world) : CSceneAction(world, 2) {}
    ResultCode Execute(uint32_t argument) override;
};

// The act routines of the NPC kinds, by the file that holds them; the comment gives each one's row of
// g_npcTable (field/fld_unit.h). Kinds are told apart by these addresses.
#pragma once

#include "field/fld_unit.h"

// units/npc_boss.cpp: the scripted bosses and their shots.
bool NpcAct_Boss39(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 39
// Takes INIT, PLACE, HIT, ACT and MODE. MODE 1 starts the fight, MODE 2 the death, and MODE 3 goes
// straight to the still frame that the death ends in; other MODE values return true and change
// nothing. The routine does not remove its unit when the death is over, so the unit stays on the
// field as that frame until something else takes it away.
bool NpcAct_Boss40(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 40
// Pushed by Boss40 while it stands open. INIT does the aiming, from the angle to the player plus
// Npc_Spread, so the shot needs the player's position to be current when it is created; ACT hands
// the flight to Npc_ShotFlight. HIT and MODE have no case here and return false.
bool NpcAct_AimedShot(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 41
// The spawn parameter sets the starting phase: count1 begins at param * 20. Boss40 pushes five
// flyers at one point with parameters 0 to 4, and one turn takes about 100 counts (2 pi * 16), so
// starts of 0, 20, 40, 60 and 80 space the five evenly round one ellipse. Another number of flyers
// needs another factor to stay even.
bool NpcAct_SineFlyer(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 42
// Pushed by Boss40 at y 64 during its long quake. The drop falls until its floor bit is set and
// then removes itself. MODE stores its argument as the mode: 0 runs the three-cell loop, 1 holds
// one frame, and the fall is the same in both.
bool NpcAct_FallingDrop(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 43
// MODE 0 and 4 choose between two idle animations, 1 is the rising entrance, 2 the fight and 3 the
// death, which ends with the boss leaving to the left and removing itself. The spawn parameter
// halves the starting life that many times and leaves lifeMax alone, so life can start well below
// lifeMax.
bool NpcAct_Boss44(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 44

// units/npc_pickup.cpp: pick-ups and drops.
bool NpcAct_BounceHealer(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 0
bool NpcAct_Worm(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 9
bool NpcAct_Collectible(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);  // 13
bool NpcAct_Coin(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 21
bool NpcAct_DropWorm(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 38
bool NpcAct_StreamHealer(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 61

// units/npc_ground.cpp: enemies on the ground.
bool NpcAct_Hopper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 2
bool NpcAct_Walker(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 23
bool NpcAct_Leaper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 24
bool NpcAct_WallHopper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 33
bool NpcAct_Stomper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 35
bool NpcAct_Rock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 63
bool NpcAct_Armored(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 75

// units/npc_swim.cpp: swimming enemies.
bool NpcAct_Floater(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 27
bool NpcAct_Jetter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 28
bool NpcAct_Ambusher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 31
bool NpcAct_HomingTurret(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 36
bool NpcAct_Dasher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 37
bool NpcAct_Bobber(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 59
bool NpcAct_VerticalDasher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 62
bool NpcAct_Chaser64(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 64
bool NpcAct_Chaser67(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 67

// units/npc_hazard.cpp: enemy shots and hazards.
bool NpcAct_PushBlock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 14
bool NpcAct_PushBlockRaised(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 18
bool NpcAct_FallingBlock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 26
bool NpcAct_SlowShot(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 45
bool NpcAct_AimedBolt(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);       // 46
bool NpcAct_SpreadShot(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 47
bool NpcAct_HomingShot(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 48

// units/npc_ally.cpp: allies.
bool NpcAct_Ally(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 6
// ACT expects the frame's FldInput as its argument, and a null one just skips the firing. MODE
// expects an item number here, not a state as it does for the bosses. The pod stands still until
// the context's trail has a point to give. There is no HIT case, so a hit returns false.
bool NpcAct_Pod(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);  // 68

// units/npc_scenery.cpp: scenery and event NPCs.
bool NpcAct_TouchMarker(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);  // 7
bool NpcAct_BubbleRock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 8
bool NpcAct_Breakable(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 10
bool NpcAct_Weed(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 11
bool NpcAct_Sleeper(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 12
bool NpcAct_Decor15(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 15
bool NpcAct_RisingProp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 16
bool NpcAct_Static17(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 17
bool NpcAct_SolidProp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 19
bool NpcAct_Watcher(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 20
bool NpcAct_Idler(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 25
bool NpcAct_FlagProp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 29
bool NpcAct_Gate(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 30
bool NpcAct_Destructible(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 32
bool NpcAct_BubbleVent(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 49
bool NpcAct_Decor50(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 50
bool NpcAct_FlagGate(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 60
bool NpcAct_FloatProp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 65
bool NpcAct_Decor66(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 66
bool NpcAct_Lamp(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);         // 76
bool NpcAct_Actor(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 77

// units/npc_control.cpp: controllers, emitters and breakable tiles.
bool NpcAct_None(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);          // 1
bool NpcAct_Follower(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 3
bool NpcAct_CameraAnchor(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);  // 4
bool NpcAct_TileChanger(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 5
bool NpcAct_Sparkler(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 22
// Shares NpcAct_BreakTile with row 74, so a change to the delay or the spreading there changes
// both kinds.
bool NpcAct_BreakBlock(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 34
bool NpcAct_Shaker(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);        // 69
// While such a unit is on, it holds a playing loop. Code that removes the unit or gives it another
// kind has to call SoundEmitter_StopLoop first, while the unit is still of row 70: afterwards that
// call does nothing and the loop plays on.
bool NpcAct_SoundEmitter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);  // 70
bool NpcAct_LifeWatch(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 71
bool NpcAct_UnitTrigger(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 72
bool NpcAct_EffectEmitter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 73
// Kinds are recognised by the address of their routine, so this one and NpcAct_BreakBlock have to
// stay two functions, although both end in NpcAct_BreakTile.
bool NpcAct_BreakSpread(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);   // 74
// The spreading break that rows 34 and 74 share: 10 acts after it started, the unit's tile breaks, its
// breakable neighbours get spreaders by the tile's pattern, and the unit is removed.
void NpcAct_BreakTile(FldUnit* unit, FldUnitCtx* ctx);
// Stops the loop of an active sound emitter (row 70) that is on; nothing for any other unit. For the
// removals and kind changes that end an emitter without its own switch-off.
void SoundEmitter_StopLoop(const FldUnit* unit);

// units/npc_props.cpp: scripted scene props.
bool NpcAct_Static51(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 51
bool NpcAct_Blinker52(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 52
bool NpcAct_Emitter53(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 53
bool NpcAct_Spawner54(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 54
bool NpcAct_Blinker55(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);    // 55
bool NpcAct_TwoFrame(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);     // 56
bool NpcAct_JewelDisplay(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx); // 57
bool NpcAct_Drifter(FldUnit* unit, int32_t message, intptr_t arg, FldUnitCtx* ctx);      // 58

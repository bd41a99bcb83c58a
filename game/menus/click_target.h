#pragma once
// The container that both ends of the pointer's gesture lie on: a screen button reacts only when the
// same container is under the press and under the release (or the held pointer).
struct CWorldPrivate;
class C3DContainer;

// With the button held this frame: the container under both the press and the pointer, or null.
C3DContainer* ContainerUnderDrag(C3DContainer* root, const CWorldPrivate* p);
// With a click completed this frame: the container under both the press and the release, or null.
C3DContainer* ContainerUnderClick(C3DContainer* root, const CWorldPrivate* p);

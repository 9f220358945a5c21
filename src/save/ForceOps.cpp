// TODO(core): replace stub
#include "save/ForceOps.h"
bool ForceExists(const SaveImage& img, int f) { return f >= 0 && f < 50 && img.ForceMark[f] != 255; }
bool CorpsExists(const SaveImage& img, int c) { return c >= 0 && c < 50 && img.GroupForce[c] != 255; }
int ForceCount(const SaveImage&) { return 0; }
int CorpsInUse(const SaveImage&) { return 0; }
int ForceAtPosition(const SaveImage&, int) { return kNoForce; }
int ForcePosition(const SaveImage&, int) { return -1; }
int CorpsAtPosition(const SaveImage&, int) { return kNoCorps; }
int CorpsPosition(const SaveImage&, int) { return -1; }
int FirstCorps(const SaveImage&, int) { return -1; }
int FirstCorpsOf(const SaveImage&, int) { return -1; }
int Sovereign(const SaveImage&, int) { return -1; }
void CreateForce(SaveImage&, int, int) {}
void DeleteForce(SaveImage&, int) {}
void SwapForces(SaveImage&, int, int) {}
int CreateCorps(SaveImage&, int, int) { return -1; }
DeleteCorpsResult DeleteCorps(SaveImage&, int) { return DeleteCorpsResult::NoSuchCorps; }
ChangeSovereignResult ChangeSovereign(SaveImage&, int, int) { return ChangeSovereignResult::NoFirstCorps; }

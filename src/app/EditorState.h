#pragma once
// The editor state belongs to the document now; kept for older includes.
#include "document/EditorState.h"

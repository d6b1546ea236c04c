// The adapter's registers, shared by the files of the video services only.
#pragma once

#include "platform/video.h"

namespace pc {
extern VideoState theVideoState;
}

#pragma once

#include "platform/av/SpeechLikeSignal.h"

namespace lumesca::test {

using av::speechLikeSignal;

}  // namespace lumesca::test

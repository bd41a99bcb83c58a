#pragma once
// The choice that the main function makes from the built-in settings, with the dialog asked for.
#include "app/select_platform.h"

inline PlatformChoice BuiltInChoice()
{
    PlatformChoice choice = {};
    choice.m_bAskOnStart = 1;
    choice.m_n3DId = 2;
    choice.m_nAudioId = 2;
    choice.m_nInputId = 0;
    choice.m_nNetworkId = 1;
    choice.m_nWidth = 1024;
    choice.m_nHeight = 768;
    choice.m_nColorDepth = 32;
    choice.m_bFullscreen = 1;
    choice.m_bResizable = 0;
    choice.m_bVSync = 1;
    choice.m_nRotation = 1;
    return choice;
}

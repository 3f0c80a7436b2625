#pragma once
// Registers the pictures and icons compiled into the program (needed once, before any screen).
void initVelmoraResources();

#pragma once

class Tmall;

// Tells the launcher every window the modules of the program open: each module registers
// its own. The program calls it before the main window asks what it can offer.
void RegisterWindows(Tmall &mall);

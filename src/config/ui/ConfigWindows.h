#pragma once

class Tmall;

// Registers with the launcher the change of password, the operators window, the options
// and the company dialog, and the check of the company information at start-up.
void RegisterConfigWindows(Tmall &mall);

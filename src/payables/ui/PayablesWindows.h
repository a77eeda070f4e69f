#pragma once

class Tmall;

// Registers the payment and invoice windows with the launcher.
void RegisterPayablesWindows(Tmall &mall);

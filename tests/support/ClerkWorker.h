#pragma once

namespace dorvex::test {

// Whether this program was started as a clerk of a simulation (ClerkPlan.h's variables are set).
bool isClerkWorker();
// Works as that clerk until the plan's time is up, logging what it committed and every refusal;
// returns the program's exit code (non-zero when the clerk could not start).
int runClerkWorker();

} // namespace dorvex::test

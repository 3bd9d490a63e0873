#ifndef ZENTROVA_GP2X_RUNTIME_H
#define ZENTROVA_GP2X_RUNTIME_H

/* The console runtime's own functions (platform/gp2x/runtime/). */

#ifdef __cplusplus
extern "C" {
#endif

/* At start: interrupt and termination signals are ignored (the console's SDL turns them into a
 * quit event that the demo ignores), and every other signal whose default would end the program
 * (a crash, abort(), a hang-up, a broken pipe, an alarm, ...) hands the console to its menu
 * program instead of leaving it without one. */
void gp2x_guard_signals(void);

/* chdir("/usr/gp2x") and the exec of /usr/gp2x/gp2xmenu, as the demo's shutdown does them;
 * returns only when the exec fails. */
void gp2x_exec_menu(void);

#ifdef __cplusplus
}
#endif

#endif

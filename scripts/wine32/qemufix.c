/* qemufix: LD_PRELOAD shim for 32-bit (i386) Wine processes running under
   qemu-user (qemu-i386) on an x86_64 host that cannot execute 32-bit code.

   1. mmap/mmap64: qemu-user treats MAP_FIXED_NOREPLACE as a mere hint and maps
      somewhere else when the range is busy. Wine's ntdll then keeps such stray
      mappings and afterwards probes the address space 64 KiB at a time
      (tens of thousands of slow emulated mmaps, ~60 s per process).
      Here: if the mapping did not land exactly at the hint, unmap it and fail
      with EEXIST, as the real kernel does.
   2. sigaction: qemu-user delivers SIGSEGV/SIGFPE/SIGTRAP/... to i386 guests with
      sigcontext.trapno = -1 (it resets exception_index before building the
      signal frame). Wine's handlers switch on trapno, so an access violation
      becomes "illegal instruction" and guard pages/VEH/SEH for faults break.
      Here: wrap the handlers and reconstruct trapno from signal + si_code.
   3. set_thread_area / TLS: qemu-user keeps ONE emulated GDT per process, so the
      per-thread TLS descriptors (glibc's %gs, Wine's %fs for the TEB) are
      overwritten by every new thread; any later reload of %gs/%fs (Wine does it
      in every signal handler and syscall return) picks up another thread's
      base -> crashes / "stack smashing detected" as soon as a second thread exists.
      Here: Wine's set_thread_area (via syscall()) fails, so Wine uses per-thread
      LDT selectors for %fs, and every thread (main thread in a constructor, others
      via a pthread_create wrapper) moves its %gs to a private LDT selector
      (entries 1..511; Wine then uses 512+ for its own).
   4. fork: qemu-user 7.2 can leave a forked child stuck for good in its own code,
      before the child runs a single instruction of the program: a lock of
      qemu's, held by another thread at the fork, is never released in the
      child (seen under load: Wine's CreateProcess then waits for ever for the
      child it forked). Here: the child says it runs through a pipe as soon as
      fork returns in it; a child not heard of within 10 s is killed and the
      fork done again (twice at most), with a line on standard error.
      QEMUFIX_STALL_ONE_FORK=<file>: the first child to create that file stays
      silent, for the check of this (tests/wine32/check_run.sh).
   Built with (see setup.sh): gcc -m32 -O2 -fPIC -shared -nostdlib -ffreestanding
   -fno-stack-protector -Wl,-z,defs qemufix.c qemufix_sys.S /lib/i386-linux-gnu/libc.so.6 */
typedef unsigned int size_t;
#define MAP_FIXED_NOREPLACE 0x100000
#define EEXIST 17
#define EINVAL 22
extern int *__errno_location(void);
extern void *dlsym(void *, const char *);
#define RTLD_NEXT ((void *)-1l)
extern long raw_mmap2(void *, size_t, int, int, int, unsigned long) __attribute__((visibility("hidden")));
extern long raw_munmap(void *, size_t) __attribute__((visibility("hidden")));

static void *do_map(void *addr, size_t len, int prot, int flags, int fd, unsigned long pgoff)
{
    long r = raw_mmap2(addr, len, prot, flags, fd, pgoff);
    if ((unsigned long)r >= (unsigned long)-4095L) { *__errno_location() = (int)-r; return (void *)-1; }
    if ((flags & MAP_FIXED_NOREPLACE) && (void *)r != addr)
    {
        raw_munmap((void *)r, len);
        *__errno_location() = EEXIST;
        return (void *)-1;
    }
    return (void *)r;
}
void *mmap64(void *addr, size_t len, int prot, int flags, int fd, long long off)
{
    if (off & 0xfff) { *__errno_location() = EINVAL; return (void *)-1; }
    return do_map(addr, len, prot, flags, fd, (unsigned long)((unsigned long long)off >> 12));
}
void *mmap(void *addr, size_t len, int prot, int flags, int fd, long off)
{
    if (off & 0xfff) { *__errno_location() = EINVAL; return (void *)-1; }
    return do_map(addr, len, prot, flags, fd, (unsigned long)off >> 12);
}

/* ---- trapno fix-up ---- */
typedef struct { int si_signo, si_errno, si_code; } siginfo_hdr;   /* start of siginfo_t */
struct i386_sigaction { void *handler; unsigned int mask[32]; int flags; void *restorer; }; /* glibc i386 */
#define SA_SIGINFO 4
#define SIGILL 4
#define SIGTRAP 5
#define SIGBUS 7
#define SIGFPE 8
#define SIGSEGV 11
#define SI_KERNEL 0x80
/* i386 ucontext_t: uc_flags, uc_link, uc_stack(12 bytes), then gregs[19]; REG_TRAPNO=12, REG_ERR=13 */
#define UC_GREG(uc, i) (((int *)((char *)(uc) + 20))[i])
#define REG_TRAPNO 12

typedef void (*sa_sigaction_t)(int, void *, void *);
static sa_sigaction_t real_handler[65];

static void fix_trapno_wrapper(int sig, void *info, void *uc)
{
    const siginfo_hdr *si = info;
    if (UC_GREG(uc, REG_TRAPNO) == -1)
    {
        int t = -1;
        switch (sig)
        {
        case SIGSEGV: t = (si->si_code == SI_KERNEL) ? 13 /* #GP */ : 14 /* #PF */; break;
        case SIGBUS:  t = 17; /* #AC */ break;
        case SIGILL:  t = 6;  /* #UD */ break;
        case SIGFPE:  t = (si->si_code == 1 /* FPE_INTDIV */ || si->si_code == 2 /* FPE_INTOVF */) ? 0 : 16; break;
        case SIGTRAP: t = (si->si_code == 2 /* TRAP_TRACE */) ? 1 : 3; break;
        }
        UC_GREG(uc, REG_TRAPNO) = t;
    }
    real_handler[sig](sig, info, uc);
}

int sigaction(int sig, const struct i386_sigaction *act, struct i386_sigaction *oact)
{
    static int (*real)(int, const struct i386_sigaction *, struct i386_sigaction *);
    struct i386_sigaction tmp;
    void *prev = 0;
    int ret;

    if (!real) real = (int (*)(int, const struct i386_sigaction *, struct i386_sigaction *))dlsym(RTLD_NEXT, "sigaction");
    if (sig > 0 && sig < 65) prev = (void *)real_handler[sig];
    if (act && (act->flags & SA_SIGINFO) &&
        (sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGTRAP) &&
        act->handler != (void *)fix_trapno_wrapper)
    {
        tmp = *act;
        real_handler[sig] = (sa_sigaction_t)act->handler;
        tmp.handler = (void *)fix_trapno_wrapper;
        act = &tmp;
    }
    ret = real(sig, act, oact);
    if (!ret && oact && oact->handler == (void *)fix_trapno_wrapper) oact->handler = prev;
    return ret;
}

/* ---- per-thread TLS selectors ---- */
struct user_desc_i386 { unsigned int entry_number, base_addr, limit;
                        unsigned int seg_32bit:1, contents:2, read_exec_only:1, limit_in_pages:1,
                                     seg_not_present:1, useable:1; };
extern long raw_modify_ldt(int, void *, unsigned long) __attribute__((visibility("hidden")));
extern long raw_set_thread_area(void *) __attribute__((visibility("hidden")));
extern long raw_sigprocmask(int, const void *, void *, unsigned long) __attribute__((visibility("hidden")));
extern void *malloc(size_t);
extern void free(void *);
extern int pthread_key_create(unsigned int *, void (*)(void *));
extern int pthread_setspecific(unsigned int, const void *);

#define GS_LDT_FIRST 1
#define GS_LDT_LAST  511
static volatile unsigned char gs_used[GS_LDT_LAST + 1];
static unsigned int gs_key;
static int gs_key_ok;
static unsigned short orig_gs_sel;      /* glibc's GDT TLS selector (0x33) */
static volatile int create_lock;

static inline unsigned short get_gs(void) { unsigned short s; __asm__ volatile("movw %%gs,%0" : "=r"(s)); return s; }
static inline void set_gs(unsigned short s) { __asm__ volatile("movw %0,%%gs" :: "r"(s) : "memory"); }
static inline unsigned int tcb_base(void) { unsigned int b; __asm__ volatile("movl %%gs:0,%0" : "=r"(b)); return b; }

static int gs_alloc(void)
{
    int i;
    for (i = GS_LDT_FIRST; i <= GS_LDT_LAST; i++)
        if (!gs_used[i] && !__sync_lock_test_and_set(&gs_used[i], 1)) return i;
    return -1;
}
static void gs_release(void *p)
{
    int i = (int)(long)p;
    if (i >= GS_LDT_FIRST && i <= GS_LDT_LAST) __sync_lock_release(&gs_used[i]);
}
static void fill_desc(struct user_desc_i386 *d, unsigned int entry, unsigned int base)
{
    d->entry_number = entry; d->base_addr = base; d->limit = 0xfffff;
    d->seg_32bit = 1; d->contents = 0; d->read_exec_only = 0; d->limit_in_pages = 1;
    d->seg_not_present = 0; d->useable = 1;
}
/* move the current thread's %gs (glibc TLS) to a private LDT selector */
static int gs_to_ldt(void)
{
    struct user_desc_i386 d;
    int idx;
    if (get_gs() & 4) return 0;                           /* already an LDT selector */
    if ((idx = gs_alloc()) < 0) return -1;
    fill_desc(&d, idx, tcb_base());
    if (raw_modify_ldt(0x11, &d, sizeof(d)) < 0) { gs_release((void *)(long)idx); return -1; }
    set_gs((unsigned short)((idx << 3) | 7));              /* LDT, RPL 3 */
    if (gs_key_ok) pthread_setspecific(gs_key, (void *)(long)idx);
    return idx;
}

__attribute__((constructor)) static void w32qemufix_init(void)
{
    orig_gs_sel = get_gs();
    if (!pthread_key_create(&gs_key, gs_release)) gs_key_ok = 1;
    gs_to_ldt();                                           /* main thread */
}

struct thread_start { void *(*fn)(void *); void *arg; };
static void *thread_tramp(void *p)
{
    struct thread_start st = *(struct thread_start *)p;
    gs_to_ldt();
    free(p);
    return st.fn(st.arg);
}
int pthread_create(void *thread, const void *attr, void *(*fn)(void *), void *arg)
{
    static int (*real)(void *, const void *, void *(*)(void *), void *);
    struct thread_start *st;
    struct user_desc_i386 d;
    unsigned int all[2] = { ~0u, ~0u }, old[2];
    unsigned short my_sel = get_gs();
    int ret;

    if (!real) real = (int (*)(void *, const void *, void *(*)(void *), void *))dlsym(RTLD_NEXT, "pthread_create");
    if (!(st = malloc(sizeof(*st)))) return 11 /* EAGAIN */;
    st->fn = fn; st->arg = arg;
    if (!(my_sel & 4) || !orig_gs_sel) return real(thread, attr, thread_tramp, st);

    /* glibc's clone(CLONE_SETTLS) rewrites the (process-wide under qemu) GDT TLS entry
       and the child inherits the parent's %gs selector: make the parent use the GDT
       selector, pointing at its own TCB, for the duration of the call. */
    raw_sigprocmask(2 /* SIG_SETMASK */, all, old, 8);
    while (__sync_lock_test_and_set(&create_lock, 1)) __asm__ volatile("pause");
    fill_desc(&d, orig_gs_sel >> 3, tcb_base());
    raw_set_thread_area(&d);
    set_gs(orig_gs_sel);
    ret = real(thread, attr, thread_tramp, st);
    set_gs(my_sel);
    __sync_lock_release(&create_lock);
    raw_sigprocmask(2 /* SIG_SETMASK */, old, 0, 8);
    if (ret) free(st);
    return ret;
}

/* Wine calls set_thread_area through syscall(); make it fail so that Wine
   falls back to per-thread LDT selectors for %fs. */
long syscall(long nr, long a1, long a2, long a3, long a4, long a5, long a6)
{
    static long (*real)(long, ...);
    if (nr == 243 /* __NR_set_thread_area */) { *__errno_location() = 38 /* ENOSYS */; return -1; }
    if (!real) real = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
    return real(nr, a1, a2, a3, a4, a5, a6);
}

/* ---- fork hand-shake ---- */
struct pollfd_i386 { int fd; short events, revents; };
extern int pipe2(int *, int);
extern int poll(struct pollfd_i386 *, unsigned long, int);
extern long write(int, const void *, size_t);
extern int close(int);
extern int open(const char *, int, ...);
extern int kill(int, int);
extern int waitpid(int, int *, int);
extern int pause(void);
extern char *getenv(const char *);
extern int dprintf(int, const char *, ...);
#define O_WRONLY 01
#define O_CREAT 0100
#define O_EXCL 0200
#define O_CLOEXEC 02000000
#define POLLIN 1
#define EINTR 4
#define SIGKILL 9
#define FORK_BOUND_S 10
#define FORK_ATTEMPTS 3

struct timespec_i386 { long tv_sec, tv_nsec; };
extern int clock_gettime(int, struct timespec_i386 *);
#define CLOCK_MONOTONIC 1
static long long monotonic_ms(void)
{
    struct timespec_i386 now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

/* The check's stand-in for qemu's stuck child: silent until killed. */
static void stall_if_asked(void)
{
    const char *marker = getenv("QEMUFIX_STALL_ONE_FORK");
    int fd;
    if (!marker || !marker[0]) return;
    fd = open(marker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;               /* another child was the one */
    close(fd);
    for (;;) pause();
}

int fork(void)
{
    static int (*real)(void);
    int attempt;
    if (!real) real = (int (*)(void))dlsym(RTLD_NEXT, "fork");
    for (attempt = 1; ; ++attempt)
    {
        struct pollfd_i386 heard;
        int fds[2], pid, ready, waits;
        long long deadline;
        if (pipe2(fds, O_CLOEXEC) != 0) return real();
        pid = real();
        if (pid == 0)
        {
            char alive = 1;
            stall_if_asked();
            write(fds[1], &alive, 1);
            close(fds[0]);
            close(fds[1]);
            return 0;
        }
        close(fds[1]);
        if (pid < 0) { close(fds[0]); return pid; }
        heard.fd = fds[0]; heard.events = POLLIN; heard.revents = 0;
        /* The bound by the clock: a signal that cuts a wait short does not shorten it (and a
           hundred waits at most, should the clock not move). */
        deadline = monotonic_ms() + FORK_BOUND_S * 1000LL;
        waits = 0;
        do {
            if (++waits > 100) { ready = 0; break; }
            long long left = deadline - monotonic_ms();
            if (left <= 0) { ready = 0; break; }
            ready = poll(&heard, 1, (int)(left > 1000 ? 1000 : left));
            if (ready < 0 && *__errno_location() == EINTR) ready = 0;
        } while (ready == 0);
        close(fds[0]);
        /* Heard (its byte, or its end: a child that died runs no further either), poll failed,
           or the last attempt: the child is the caller's, as without this. */
        if (ready != 0 || attempt == FORK_ATTEMPTS) return pid;
        kill(pid, SIGKILL);
        waitpid(pid, 0, 0);
        dprintf(2, "qemufix: the child %d of fork stayed stuck in qemu-user for %d s: killed, fork done again\n",
                pid, FORK_BOUND_S);
    }
}

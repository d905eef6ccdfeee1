// SPDX-License-Identifier: GPL-3.0-or-later
// An ALSA playback device for the speech tests (speechd.sh): it takes sound
// at the pace of a sound card and drops it, so a sentence lasts as long as
// it would in the room and one being played can be stopped, and nothing is
// heard. Loaded by alsa-lib from the server's .asoundrc:
//   pcm_type.terkolo { lib "…/libasound_module_pcm_terkolo.so" }
//   pcm.terkolo { type terkolo }

// alsa-lib names the entry point for a shared object only where PIC is defined.
#ifndef PIC
#define PIC
#endif
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

struct Sink {
  snd_pcm_ioplug_t io;
  int timer = -1;
  timespec started{};
  snd_pcm_uframes_t playedBefore = 0;  // frames played before the last start
  snd_pcm_uframes_t played = 0;        // frames played since prepare
  bool running = false;
};

Sink* sinkOf(snd_pcm_ioplug_t* io) { return static_cast<Sink*>(io->private_data); }

void arm(Sink& s, long periodNs) {
  itimerspec t{};
  t.it_interval.tv_sec = periodNs / 1'000'000'000;
  t.it_interval.tv_nsec = periodNs % 1'000'000'000;
  t.it_value = t.it_interval;
  timerfd_settime(s.timer, 0, &t, nullptr);
}

int start(snd_pcm_ioplug_t* io) {
  Sink& s = *sinkOf(io);
  clock_gettime(CLOCK_MONOTONIC, &s.started);
  s.playedBefore = s.played;
  s.running = true;
  arm(s, static_cast<long>(1e9 * static_cast<double>(io->period_size) / io->rate));
  return 0;
}

int stop(snd_pcm_ioplug_t* io) {
  Sink& s = *sinkOf(io);
  s.running = false;
  arm(s, 0);
  return 0;
}

// Where the clock has got to, never past what was written.
snd_pcm_sframes_t pointer(snd_pcm_ioplug_t* io) {
  Sink& s = *sinkOf(io);
  if (s.running) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double seconds = static_cast<double>(now.tv_sec - s.started.tv_sec) +
                           (now.tv_nsec - s.started.tv_nsec) / 1e9;
    snd_pcm_uframes_t played = s.playedBefore + static_cast<snd_pcm_uframes_t>(seconds * io->rate);
    if (played > io->appl_ptr) played = io->appl_ptr;
    s.played = played;
  }
  return static_cast<snd_pcm_sframes_t>(s.played % io->buffer_size);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t*, const snd_pcm_channel_area_t*, snd_pcm_uframes_t,
                           snd_pcm_uframes_t size) {
  return static_cast<snd_pcm_sframes_t>(size);
}

int prepare(snd_pcm_ioplug_t* io) {
  Sink& s = *sinkOf(io);
  s.played = s.playedBefore = 0;
  s.running = false;
  arm(s, 0);
  return 0;
}

int pollRevents(snd_pcm_ioplug_t* io, struct pollfd*, unsigned int, unsigned short* revents) {
  Sink& s = *sinkOf(io);
  std::uint64_t ticks = 0;
  while (read(s.timer, &ticks, sizeof ticks) > 0) {
  }
  const snd_pcm_sframes_t avail = snd_pcm_avail_update(io->pcm);
  *revents = avail < 0 || static_cast<snd_pcm_uframes_t>(avail) >= io->period_size ? POLLOUT : 0;
  return 0;
}

int close(snd_pcm_ioplug_t* io) {
  Sink* s = sinkOf(io);
  ::close(s->timer);
  delete s;
  return 0;
}

const snd_pcm_ioplug_callback_t callbacks = [] {
  snd_pcm_ioplug_callback_t c{};
  c.start = start;
  c.stop = stop;
  c.pointer = pointer;
  c.transfer = transfer;
  c.close = close;
  c.prepare = prepare;
  c.poll_revents = pollRevents;
  return c;
}();

int constrain(snd_pcm_ioplug_t& io) {
  static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
  static const unsigned int formats[] = {SND_PCM_FORMAT_S16_LE, SND_PCM_FORMAT_U8,
                                         SND_PCM_FORMAT_S32_LE, SND_PCM_FORMAT_FLOAT_LE};
  int err = 0;
  if ((err = snd_pcm_ioplug_set_param_list(&io, SND_PCM_IOPLUG_HW_ACCESS, 1, access)) < 0 ||
      (err = snd_pcm_ioplug_set_param_list(&io, SND_PCM_IOPLUG_HW_FORMAT, 4, formats)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 2)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&io, SND_PCM_IOPLUG_HW_RATE, 8000, 48000)) < 0 ||
      // A tenth of a second or so ahead of the clock, as a sound card is.
      (err = snd_pcm_ioplug_set_param_minmax(&io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 512, 4096)) < 0 ||
      (err = snd_pcm_ioplug_set_param_minmax(&io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 2048, 16384)) < 0)
    return err;
  return 0;
}

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(terkolo) {
  (void)root;
  snd_config_iterator_t i, next;
  snd_config_for_each(i, next, conf) {
    const char* id = nullptr;
    if (snd_config_get_id(snd_config_iterator_entry(i), &id) < 0) continue;
    if (std::strcmp(id, "comment") == 0 || std::strcmp(id, "type") == 0 ||
        std::strcmp(id, "hint") == 0)
      continue;
    SNDERR("Unknown field %s", id);
    return -EINVAL;
  }
  if (stream != SND_PCM_STREAM_PLAYBACK) return -EINVAL;

  auto* s = new Sink{};
  s->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (s->timer < 0) {
    delete s;
    return -errno;
  }
  s->io.version = SND_PCM_IOPLUG_VERSION;
  s->io.name = "Terkolo's clocked silence";
  s->io.callback = &callbacks;
  s->io.private_data = s;
  s->io.poll_fd = s->timer;
  s->io.poll_events = POLLIN;
  int err = snd_pcm_ioplug_create(&s->io, name, stream, mode);
  if (err < 0) {
    ::close(s->timer);
    delete s;
    return err;
  }
  if ((err = constrain(s->io)) < 0) {
    snd_pcm_ioplug_delete(&s->io);
    return err;
  }
  *pcmp = s->io.pcm;
  return 0;
}

SND_PCM_PLUGIN_SYMBOL(terkolo)
}

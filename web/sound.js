// The PC's speaker as Web Audio tones. Browsers let a page sound only after
// the student has done something. A running audio context keeps a thread of
// the browser busy even in silence, so it is suspended whenever no tone plays.
export class Speaker {
  constructor() { this.audio = null; this.idle = 0; }

  unlock() {
    if (this.audio || !window.AudioContext) return;
    try { this.audio = new AudioContext(); } catch (e) { this.audio = null; return; }
    this.silenceSoon(0);
  }

  silenceSoon(milliseconds) {
    clearTimeout(this.idle);
    this.idle = setTimeout(() => { if (this.audio && this.audio.suspend) this.audio.suspend(); }, milliseconds + 250);
  }

  tone(hertz, milliseconds) {
    const audio = this.audio;
    if (!audio || milliseconds <= 0) return;
    const play = () => {
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = "square";
      oscillator.frequency.value = hertz;
      gain.gain.value = 0.08;
      oscillator.connect(gain).connect(audio.destination);
      const start = audio.currentTime;
      oscillator.start(start);
      oscillator.stop(start + milliseconds / 1000);
    };
    clearTimeout(this.idle);
    if (audio.state === "running") play();
    else audio.resume().then(play, () => {});
    this.silenceSoon(milliseconds);
  }
}

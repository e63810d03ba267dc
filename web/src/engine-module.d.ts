// The engine module emscripten writes: a factory that resolves to the engine.
declare const loadEngine: () => Promise<unknown>;
export default loadEngine;

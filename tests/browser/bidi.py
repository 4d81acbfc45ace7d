"""A small WebDriver BiDi client: commands, replies and events as JSON over
one WebSocket (Debian's python3-websockets).

That library speaks asyncio only; the tests are plain blocking code, so its
loop runs on a thread of its own and each command blocks until its reply.
"""
import asyncio
import concurrent.futures
import itertools
import json
import threading

import websockets


class BiDiError(RuntimeError):
    pass


class Connection:
    def __init__(self, url, timeout=30.0):
        self._loop = asyncio.new_event_loop()
        self._thread = threading.Thread(target=self._loop.run_forever, daemon=True)
        self._thread.start()
        self._ids = itertools.count(1)
        self._pending = {}
        self._lock = threading.Lock()
        self._listeners = []
        self._closed = None
        try:
            self._socket = self._call(self._connect(url, timeout), timeout)
        except BaseException:
            self._stop_loop()
            raise
        self._reader = asyncio.run_coroutine_threadsafe(self._read(), self._loop)

    async def _connect(self, url, timeout):
        return await websockets.connect(url, max_size=None, ping_interval=None,
                                        open_timeout=timeout)

    def _call(self, coroutine, timeout):
        return asyncio.run_coroutine_threadsafe(coroutine, self._loop).result(timeout)

    async def _read(self):
        try:
            async for text in self._socket:
                message = json.loads(text)
                if message.get('type') == 'event':
                    for listener in list(self._listeners):
                        listener(message['method'], message['params'])
                    continue
                with self._lock:
                    reply = self._pending.pop(message.get('id'), None)
                if reply is not None:
                    reply.set_result(message)
        except websockets.ConnectionClosed as e:
            self._closed = e
        finally:
            self._closed = self._closed or BiDiError('the connection ended')
            with self._lock:
                waiting, self._pending = list(self._pending.values()), {}
            for reply in waiting:
                reply.set_exception(BiDiError('the browser went away: %s' % self._closed))

    def listen(self, listener):
        """listener(method, params) is called, on the client's own thread, for every event."""
        self._listeners.append(listener)

    def command(self, method, params, timeout=60.0):
        reply = concurrent.futures.Future()
        with self._lock:
            if self._closed:
                raise BiDiError('the browser went away: %s' % self._closed)
            number = next(self._ids)
            self._pending[number] = reply
        text = json.dumps({'id': number, 'method': method, 'params': params})
        self._call(self._socket.send(text), timeout)
        try:
            message = reply.result(timeout)
        except concurrent.futures.TimeoutError:
            with self._lock:
                self._pending.pop(number, None)
            raise BiDiError('%s had no answer in %.0f s' % (method, timeout))
        if message.get('type') == 'error':
            raise BiDiError('%s: %s: %s' % (method, message.get('error'), message.get('message')))
        return message['result']

    def close(self):
        try:
            self._call(self._socket.close(), 10.0)
            self._reader.result(10.0)
        except Exception:
            pass
        finally:
            self._stop_loop()

    def _stop_loop(self):
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join(10.0)


def local_value(value):
    """A Python value as a BiDi LocalValue, for a script's arguments."""
    if value is None:
        return {'type': 'null'}
    if isinstance(value, bool):
        return {'type': 'boolean', 'value': value}
    if isinstance(value, (int, float)):
        return {'type': 'number', 'value': value}
    if isinstance(value, str):
        return {'type': 'string', 'value': value}
    if isinstance(value, (list, tuple)):
        return {'type': 'array', 'value': [local_value(v) for v in value]}
    if isinstance(value, dict):
        return {'type': 'object', 'value': [[str(k), local_value(v)] for k, v in value.items()]}
    raise TypeError('cannot pass %r to a script' % (value,))


SPECIAL_NUMBERS = {'NaN': float('nan'), '-0': -0.0, 'Infinity': float('inf'),
                   '-Infinity': float('-inf')}


def python_value(remote):
    """A BiDi RemoteValue as Python: what a script returned. Objects that
    are not plain data (nodes, windows, functions) stay as BiDi gave them."""
    kind = remote.get('type')
    if kind in ('undefined', 'null'):
        return None
    if kind in ('string', 'boolean'):
        return remote['value']
    if kind == 'number':
        value = remote['value']
        return SPECIAL_NUMBERS[value] if isinstance(value, str) else value
    if kind == 'bigint':
        return int(remote['value'])
    if kind == 'array' and 'value' in remote:
        return [python_value(v) for v in remote['value']]
    if kind == 'object' and 'value' in remote:
        return dict((k if isinstance(k, str) else python_value(k), python_value(v))
                    for k, v in remote['value'])
    return remote
